// Shared by the checkout and order tests: cart contents, the backend answers
// an order needs, and a server that drops the connection of every POST.
#pragma once
#include "testenv.h"

#include "database/databasehelper.h"

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <nlohmann/json.hpp>

namespace Checkout {

inline const QString kSession = QStringLiteral("/pos/app/api/getcurrent/");
inline const QString kOrders = QStringLiteral("/orders/app/api/create/");
inline const QString kCustomers = QStringLiteral("/customers/app/api/");
inline const QString kDrivers = QStringLiteral("/customers/drivers/app/api/");
inline const QString kCompanies = QStringLiteral("/delivery/app/api/list/");

struct Line
{
    qint64 id;
    QString code;
    QString category;
    QString name;
    QString price;
    int count;
    QString tax;
};

inline void addLines(const QList<Line> &lines)
{
    for (const Line &line : lines) {
        const Row row = {{QStringLiteral("cart_productid"), line.id},
                         {QStringLiteral("cart_productcode"), line.code},
                         {QStringLiteral("cart_productcat"), line.category},
                         {QStringLiteral("cart_productname"), line.name},
                         {QStringLiteral("cart_productimage"), QStringLiteral("img/x.png")},
                         {QStringLiteral("cart_productprice"), line.price},
                         {QStringLiteral("cart_productTax"), line.tax},
                         {QStringLiteral("cart_productcount"), line.count}};
        TestEnv::wait(DatabaseHelper::instance().insertCart(row));
    }
}

// Line A: price 10, count 2, VAT 5; line B: price 5.5, count 1, no VAT.
// Subtotal 25.5, VAT 1.0, total 26.5.
inline void addExampleCart()
{
    addLines({{11, QStringLiteral("A-1"), QStringLiteral("3"), QStringLiteral("Falafel"), QStringLiteral("10"), 2,
               QStringLiteral("5.0")},
              {12, QStringLiteral("B-1"), QStringLiteral("combo"), QStringLiteral("Tea"), QStringLiteral("5.5"), 1,
               QStringLiteral("0.0")}});
}

inline const char *kExampleLines =
    R"({"invoice":{"invoiceProducts":[)"
    R"({"category":"3","gross_total":20.0,"id":11,"item_code":"A-1","net_amount":20.0,"quantity":2,"s_no":1,"vat_amount":5.0},)"
    R"({"category":"combo","gross_total":5.5,"id":12,"item_code":"B-1","net_amount":5.5,"quantity":1,"s_no":2,"vat_amount":0.0}]}})";

// The queue key an order was sent under: its "Idempotency-Key" is this
// till's device id, "/", and the key.
inline QString queueKeyOf(const RecordedRequest &request)
{
    return request.header(QStringLiteral("Idempotency-Key")).section(u'/', 1);
}

inline int cartRows(TestEnv &env)
{
    return env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_cart")).value(0).value(0).toInt();
}

// Logged in at outlet 1 with an open POS session 42; orders answer 'status'.
inline void openSession(TestEnv &env, int orderStatus = 201, bool closed = false)
{
    env.storeCompany(QStringLiteral("1"));
    env.store(QStringLiteral("token"), QStringLiteral("tok-123"));
    env.backend().onJson(QStringLiteral("GET"), kSession, 200, {{"id", 42}, {"is_closed", closed}});
    env.backend().onJson(QStringLiteral("POST"), kOrders, orderStatus, {{"ok", true}});
}

// Order posts answered with a redirect ('status', 3xx) to 'location', where
// "/landing/" takes both GET and POST with 201: an order that followed it
// would read as accepted there.
inline const QString kLanding = QStringLiteral("/landing/");
inline void redirectOrders(TestEnv &env, int status, const QByteArray &location)
{
    env.backend().on(QStringLiteral("POST"), kOrders,
                     FakeResponse{.status = status, .body = "{}", .headers = {{"Location", location}}});
    env.backend().onJson(QStringLiteral("GET"), kLanding, 201, {{"ok", true}});
    env.backend().onJson(QStringLiteral("POST"), kLanding, 201, {{"ok", true}});
}

// Each redirect status, to a path of the backend and to another origin
// (the same server under another host name).
inline void redirectTable()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sameOrigin");
    for (const int status : {300, 301, 302, 303, 307, 308}) {
        QTest::addRow("%d same origin", status) << status << true;
        QTest::addRow("%d other origin", status) << status << false;
    }
}

inline QByteArray landing(TestEnv &env, bool sameOrigin)
{
    return sameOrigin ? kLanding.toUtf8()
                      : QStringLiteral("http://localhost:%1%2").arg(env.backend().port()).arg(kLanding).toUtf8();
}

// A backend that answers the POS session and drops the connection of every
// POST without an HTTP answer.
class DroppingServer
{
public:
    DroppingServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    if (request.startsWith("POST")) {
                        socket->write("garbage\r\n\r\n");
                        socket->disconnectFromHost();
                        return;
                    }
                    const QByteArray body = R"({"id":42,"is_closed":false})";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    [[nodiscard]] QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

} // namespace Checkout
