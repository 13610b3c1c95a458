// One closed shift's Z as it was at the close, with what became of the
// orders that waited then; "Print" prints it again, marked as a copy.
#pragma once
#include "reportrowmodel.h"
#include "app/screen.h"
#include "model/till/tillreports.h"

#include <QCoro/QCoroTask>
#include <optional>

class ZReportPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(ReportRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

public:
    ZReportPage(MyApp &app, qint64 shiftId);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/till/ZReportPageView.qml")); }
    void start() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] ReportRowModel *rows() const { return m_rows; }
    [[nodiscard]] bool loaded() const { return m_copy.has_value(); }

    QCoro::Task<> load();
    Q_INVOKABLE void print();

signals:
    void changed();

private:
    qint64 m_shiftId;
    ReportRowModel *m_rows;
    std::optional<ZCopy> m_copy;
};
