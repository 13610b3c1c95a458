// "Closed Shifts": the till's Zs, the latest first (number, when and by
// whom it was closed, its net and the cash difference); one opens its Z,
// which prints again marked as a copy.
#pragma once
#include "app/screen.h"
#include "model/till/zreport.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>

class ClosedShiftListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ClosedShiftsPage")

public:
    enum Role { NameRole = Qt::UserRole + 1, ClosedRole, NetRole, DifferenceRole };
    using QAbstractListModel::QAbstractListModel;

    void setCloses(QList<ZReport> closes);
    [[nodiscard]] qint64 shiftAt(int row) const;
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<ZReport> m_closes;
};

class ClosedShiftsPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(ClosedShiftListModel *closes READ closes CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    explicit ClosedShiftsPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/till/ClosedShiftsPageView.qml")); }
    void start() override;

    [[nodiscard]] ClosedShiftListModel *closes() const { return m_closes; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] bool empty() const { return m_loaded && m_closes->rowCount() == 0; }

    QCoro::Task<> load();
    Q_INVOKABLE void openZ(int row);

signals:
    void changed();

private:
    ClosedShiftListModel *m_closes;
    bool m_loaded = false;
};
