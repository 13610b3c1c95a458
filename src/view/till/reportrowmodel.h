// The rows of an X or Z report (or of a count) for a QML list: kind,
// label, count and amount.
#pragma once
#include "model/till/reportlayout.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class ReportRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a till screen")

public:
    enum Role { KindRole = Qt::UserRole + 1, LabelRole, CountRole, AmountRole };
    // The kinds as QML reads them.
    enum Kind { Title, Heading, Line, Detail, Total, Note };
    Q_ENUM(Kind)

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<ReportRow> rows);
    [[nodiscard]] const QList<ReportRow> &rows() const { return m_rows; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<ReportRow> m_rows;
};
