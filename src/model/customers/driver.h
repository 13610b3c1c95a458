// A delivery driver of the outlet, as the backend lists it.
#pragma once
#include "utils/json.h"

#include <QString>

struct Driver
{
    QString mobileNo;
    QString name;

    // From one object of the driver list: "id" and "delivery_company" must be
    // integers (not kept); "name" and "mobile_no" must be text.
    [[nodiscard]] static Driver fromJson(const Json &object)
    {
        JsonUtil::requireObject(object, "driver");
        (void)JsonUtil::requireInt(object, "id");
        Driver driver;
        driver.name = JsonUtil::requireString(object, "name");
        driver.mobileNo = JsonUtil::requireString(object, "mobile_no");
        (void)JsonUtil::requireInt(object, "delivery_company");
        return driver;
    }

    friend bool operator==(const Driver &, const Driver &) = default;
};
