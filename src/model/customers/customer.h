// A customer of the outlet, as the backend lists it. Its mobile number is
// what the payment form looks it up by.
#pragma once
#include "utils/json.h"

#include <QString>

struct Customer
{
    QString mobileNo;
    QString name;
    QString address;
    QString landmark;

    // From one object of the customer list: "id" must be an integer (not
    // kept); "name", "mobile_no", "address" and "landmark" must be text.
    // Throws JsonError naming the field otherwise.
    [[nodiscard]] static Customer fromJson(const Json &object)
    {
        JsonUtil::requireObject(object, "customer");
        (void)JsonUtil::requireInt(object, "id");
        Customer customer;
        customer.name = JsonUtil::requireString(object, "name");
        customer.mobileNo = JsonUtil::requireString(object, "mobile_no");
        customer.address = JsonUtil::requireString(object, "address");
        customer.landmark = JsonUtil::requireString(object, "landmark");
        return customer;
    }

    friend bool operator==(const Customer &, const Customer &) = default;
};
