// Sample backend answers for the start-up and access tests: a company with
// two outlets, settings with opening hours, a small catalogue, and a backend
// scripted to answer every call of a successful start.
#pragma once
#include "fakebackend.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace Access {

using Json = nlohmann::ordered_json;

inline const QString kOutletList = QStringLiteral("/outlet/app/api/list");
inline const QString kSettings = QStringLiteral("/outlet/app/api/settings/");
inline const QString kProducts = QStringLiteral("/products/app/api/list/");
inline const QString kGroups = QStringLiteral("/products/app/api/grouplist/");
inline const QString kToken = QStringLiteral("/auth/obtain-auth-token/");
inline const QString kLogout = QStringLiteral("/auth/app/logout/");
inline const QString kSession = QStringLiteral("/pos/app/api/getcurrent/");
inline const QString kDirectory = QStringLiteral("/clients/api/url/");

inline Json outletList()
{
    return Json::array({
        {{"id", 1}, {"name", "Main Street"}, {"address", "1 Main Street"}, {"working_employees", {"cashier1", "anna"}}},
        {{"id", 2}, {"name", "Harbour"}, {"address", "2 Quay"}, {"working_employees", {"cashier2"}}},
    });
}

inline Json settings(const char *open = "09:00:00", const char *close = "23:00:00")
{
    return {{"id", 1},
            {"outlet",
             {{"id", 1},
              {"name", "Main Street"},
              {"address", "1 Main Street"},
              {"country", {{"id", 1}, {"name", "UAE"}, {"currency_code", "AED"}}}}},
            {"logo", "/media/logo.png"},
            {"default_opening_time", open},
            {"default_closing_time", close},
            {"footer_for_invoice", "Thank you"}};
}

inline Json product(int id, const char *price = "12.50", const char *vat = "5")
{
    return {{"id", id},
            {"item_code", "P" + std::to_string(id)},
            {"name", "Product " + std::to_string(id)},
            {"sales_price", price},
            {"image", "/media/p" + std::to_string(id) + ".png"},
            {"vat_percentage", vat},
            {"category", {{"id", 5}, {"name", "Drinks"}}}};
}

inline Json products(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(product(i));
    return list;
}

inline Json groups()
{
    return Json::array({{{"id", 5}, {"name", "Drinks"}}, {{"id", 6}, {"name", "Food"}}});
}

// Every call of a good start, login and logout answers successfully, and
// the tiles of the selling screen find their pictures.
inline void scriptHappyBackend(FakeBackend &backend)
{
    for (int id = 1; id <= 3; ++id)
        backend.on(QStringLiteral("GET"), QStringLiteral("/media/p%1.png").arg(id),
                   FakeResponse::png(Qt::darkCyan, 32));
    backend.onJson(QStringLiteral("GET"), kOutletList, 200, outletList());
    backend.onJson(QStringLiteral("GET"), kSettings, 200, settings());
    backend.onJson(QStringLiteral("GET"), kProducts, 200, products(3));
    backend.onJson(QStringLiteral("GET"), kGroups, 200, groups());
    backend.onJson(QStringLiteral("POST"), kToken, 200, {{"token", "tok-123"}});
    backend.onJson(QStringLiteral("POST"), kLogout, 200, {{"detail", "logged out"}});
    backend.onJson(QStringLiteral("GET"), kSession, 200, {{"id", 42}, {"is_closed", false}});
    backend.onJson(QStringLiteral("POST"), kDirectory, 200,
                   {{"name", "Demo Company"}, {"url", backend.hostPort().toStdString()}});
}

} // namespace Access
