// The outlet cards of the outlet screen: id, name and address of each outlet.
// A missing name or address shows as a single space.
#pragma once
#include "model/outlet/outlets.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class OutletListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by OutletPage")

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, AddressRole };

    explicit OutletListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setOutlets(QList<Outlets> outlets);
    [[nodiscard]] const QList<Outlets> &outlets() const { return m_outlets; }

private:
    QList<Outlets> m_outlets;
};
