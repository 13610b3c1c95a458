#include "countfieldmodel.h"

void CountFieldModel::setLabels(const QStringList &labels)
{
    if (labels == m_labels)
        return;
    // What was typed stays with its label.
    QStringList texts;
    for (const QString &label : labels)
        texts << m_texts.value(m_labels.indexOf(label));
    beginResetModel();
    m_labels = labels;
    m_texts = texts;
    endResetModel();
}

void CountFieldModel::setText(int row, const QString &text)
{
    if (row < 0 || row >= m_texts.size() || m_texts[row] == text)
        return;
    m_texts[row] = text;
    emit dataChanged(index(row), index(row), {TextRole});
}

int CountFieldModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_labels.size());
}

QVariant CountFieldModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_labels.size())
        return {};
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return m_labels[index.row()];
    case TextRole:
        return m_texts[index.row()];
    default:
        return {};
    }
}

QHash<int, QByteArray> CountFieldModel::roleNames() const
{
    return {{LabelRole, "label"}, {TextRole, "text"}};
}
