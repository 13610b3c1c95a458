// The count fields of a close as a QML list: a label ("500.00", "Talabat")
// and what the cashier typed.
#pragma once
#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class CountFieldModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CloseShiftPage")

public:
    enum Role { LabelRole = Qt::UserRole + 1, TextRole };
    using QAbstractListModel::QAbstractListModel;

    // The fields; a label kept keeps what was typed beside it.
    void setLabels(const QStringList &labels);
    [[nodiscard]] QStringList labels() const { return m_labels; }
    [[nodiscard]] QStringList texts() const { return m_texts; }
    Q_INVOKABLE void setText(int row, const QString &text);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_labels;
    QStringList m_texts;
};
