// The product groups of the side panel, one group button each: its label,
// the category value it selects and whether it is the selected one.
#pragma once
#include "database/groups.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <optional>

class GroupListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selling screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, SelectedRole };

    explicit GroupListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setGroups(QList<Groups> groups);
    [[nodiscard]] const QList<Groups> &groupList() const { return m_groups; }
    void setSelectedCategory(std::optional<qint64> category);

    // The label of a group button: its name, or empty text.
    [[nodiscard]] static QString label(const Groups &group) { return group.name.value_or(QString()); }
    // The category a group button selects: the group id, or 1 without one.
    [[nodiscard]] static qint64 value(const Groups &group) { return group.id.value_or(1); }

signals:
    void countChanged();

private:
    QList<Groups> m_groups;
    std::optional<qint64> m_selected;
};
