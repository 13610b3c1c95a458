// Seeder: fills an empty data file with the sample restaurant "Tarvik Demo
// Bistro" (company code DEMO): outlets, employees, catalogue, delivery
// companies, customers, drivers, POS sessions and an order history.
#pragma once

#include "database.h"
#include "order_book.h"

#include <chrono>

namespace demo {

class Seeder
{
public:
    Seeder(Database &db, OrderBook &orders)
        : db_(db)
        , orders_(orders)
    {
    }

    // Seeds everything, relative to `now` for session and order times.
    // Caller holds the database lock; runs in one transaction.
    void seedAll(std::chrono::system_clock::time_point now);

private:
    void seedCompanyAndOutlets();
    void seedEmployees();
    void seedDeliveryCompaniesCustomersDrivers();
    void seedSessionsAndHistory(std::chrono::system_clock::time_point now);

    Database &db_;
    OrderBook &orders_;
};

// "YYYY-MM-DD HH:MM:SS" in local time.
[[nodiscard]] std::string localTimeText(std::chrono::system_clock::time_point when);

} // namespace demo
