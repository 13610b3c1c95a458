// A delivery company the outlet works with.
#pragma once
#include "utils/json.h"

#include <QString>

struct DeliveryCompany
{
    qint64 id = 0;
    QString name;

    // From one object of the delivery company list: "id" integer, "name" text.
    [[nodiscard]] static DeliveryCompany fromJson(const Json &object)
    {
        JsonUtil::requireObject(object, "delivery company");
        return DeliveryCompany{JsonUtil::requireInt(object, "id"), JsonUtil::requireString(object, "name")};
    }

    friend bool operator==(const DeliveryCompany &, const DeliveryCompany &) = default;
};
