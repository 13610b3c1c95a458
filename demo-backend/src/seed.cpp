/*
 * Fills empty tables with the sample company by running one step after another inside a single
 * transaction. Later steps refer to rows of earlier ones by fixed ids, so both the order of the
 * steps and the order of the sample rows matter. The tables must be empty at the start, because
 * the ids are expected to count from 1. The order history comes after outlets and catalogue, since
 * it reads both back from the database.
 */
#include "seed.h"

#include "catalogue.h"
#include "passwords.h"
#include "schema.h"

#include <ctime>

namespace demo {

namespace {

struct OutletSeed
{
    const char *code;
    const char *name;
    const char *address;
    const char *phone;
    const char *opening;
    const char *closing;
};

// The position in this array becomes the outlet's id, and employees, customers and drivers refer
// to it, so a new outlet belongs at the end. A closing time earlier than the opening time, as in
// 10:00 to 02:00, runs past midnight.
constexpr OutletSeed kOutlets[] = {
    {"MW", "Marina Walk", "Shop 12, Marina Walk, Dubai Marina, Dubai", "+971 4 555 0101", "08:00:00", "23:00:00"},
    {"DT", "Downtown Boulevard", "Ground Floor, Boulevard Plaza, Downtown Dubai", "+971 4 555 0202", "08:00:00",
     "23:00:00"},
    {"JBR", "JBR Night Kitchen", "The Walk, Jumeirah Beach Residence, Dubai", "+971 4 555 0303", "10:00:00",
     "02:00:00"},
};

struct EmployeeSeed
{
    const char *username;
    const char *fullName;
    int outlet; // 0: every outlet, otherwise the outlet's position from 1
};

constexpr EmployeeSeed kEmployees[] = {
    {"cashier1", "Demo Cashier", 0},
    {"marina", "Marina Costa", 1},
    {"omar", "Omar Haddad", 2},
    {"leila", "Leila Nasser", 3},
};

// Shared by all the sample employees; only its hash is stored.
constexpr const char *kDemoPassword = "demo1234";

} // namespace

std::string localTimeText(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // localtime_r fills this local struct, where localtime would use a buffer shared between
    // threads.
    std::tm local{};
    localtime_r(&seconds, &local);
    // The text takes 19 characters and a closing zero for a four-digit year, so 32 bytes leave
    // room.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

void Seeder::seedAll(std::chrono::system_clock::time_point now)
{
    // Everything up to the commit belongs together, so a file does not end up with half of the
    // sample data.
    Transaction transaction(db_);
    schema::create(db_);
    seedCompanyAndOutlets();
    seedEmployees();
    catalogue::seed(db_);
    seedDeliveryCompaniesCustomersDrivers();
    seedSessionsAndHistory(now);
    // The key is the primary key of meta, so REPLACE overwrites an earlier time where a plain
    // insert would fail.
    db_.prepare("INSERT OR REPLACE INTO meta (key, value) VALUES ('seeded_at', ?)").bind(1, localTimeText(now)).run();
    transaction.commit();
}

void Seeder::seedCompanyAndOutlets()
{
    // The id is written out because the outlets below name company 1 directly. On a table that
    // already holds it this insert fails, which stops a second seeding.
    db_.exec("INSERT INTO companies (id, code, name) VALUES (1, 'DEMO', 'Tarvik Demo Bistro')");
    auto insert =
        db_.prepare("INSERT INTO outlets (company_id, code, name, address, phone, country_name, currency_code, trn,"
                    " opening_time, closing_time, footer, logo) VALUES (1, ?, ?, ?, ?, 'United Arab Emirates', 'AED',"
                    " '100234567800003', ?, ?, ?, '/media/logo.png')");
    for (const auto &outlet : kOutlets) {
        const std::string footer = std::string("Thank you for dining with us! Call ") + outlet.phone;
        // The seven values fill the question marks from left to right; country, currency, tax
        // number and logo are the same for each outlet and stand in the statement.
        insert.bindAll(outlet.code, outlet.name, outlet.address, outlet.phone, outlet.opening, outlet.closing, footer);
        insert.run();
        insert.reset();
    }
}

void Seeder::seedEmployees()
{
    auto insert = db_.prepare("INSERT INTO employees (username, full_name, password_hash) VALUES (?, ?, ?)");
    auto assign = db_.prepare("INSERT INTO outlet_employees (outlet_id, employee_id) VALUES (?, ?)");
    const auto outletCount = static_cast<int>(std::size(kOutlets));
    for (const auto &employee : kEmployees) {
        insert.bindAll(employee.username, employee.fullName, passwords::hash(kDemoPassword));
        insert.run();
        insert.reset();
        // Read before the assignments are inserted, because those inserts change the last id as
        // well.
        const std::int64_t id = db_.lastInsertId();
        // Position 0 passes for each outlet, so cashier1 gets three assignments, while omar with 2
        // skips outlets 1 and 3 and gets one.
        for (int outlet = 1; outlet <= outletCount; ++outlet) {
            if (employee.outlet != 0 && employee.outlet != outlet)
                continue;
            assign.bindAll(static_cast<std::int64_t>(outlet), id);
            assign.run();
            assign.reset();
        }
    }
}

void Seeder::seedDeliveryCompaniesCustomersDrivers()
{
    // The outlet and delivery company numbers are ids given by insertion order: driver company 2
    // is the second row inserted here. The outlets must exist already for the foreign keys to
    // hold.
    db_.exec(R"SQL(
INSERT INTO delivery_companies (name, phone) VALUES
  ('QuickBite Riders', '+971 4 600 1001'),
  ('Zoomy Delivery', '+971 4 600 2002'),
  ('Desert Express Couriers', '+971 4 600 3003');
INSERT INTO customers (outlet_id, mobile_no, name, address, landmark) VALUES
  (1, '0501234567', 'Aisha Rahman', 'Apt 1204, Marina Heights Tower, Dubai Marina', 'Opposite Marina Mall'),
  (1, '0559876543', 'James Whitfield', 'Villa 7, Street 3, Al Sufouh', 'Near the tram station'),
  (2, '0524455667', 'Priya Menon', 'Flat 305, Burj Views B, Downtown', 'Next to the metro link'),
  (2, '0567788990', 'Hassan Al Marzouqi', 'Office 1802, Emaar Square Building 4', 'Building with blue glass'),
  (3, '0543322110', 'Sofia Petrova', 'Apt 2101, Sadaf 5, JBR', 'Behind the beach car park'),
  (3, '0581112233', 'Karim Benali', 'Apt 907, Rimal 2, JBR', 'Above the pharmacy'),
  (1, '0509988776', 'Mei Lin Chen', 'Apt 45, Dorra Bay, Dubai Marina', 'Lobby with the fountain');
INSERT INTO drivers (outlet_id, mobile_no, name, delivery_company_id) VALUES
  (1, '0521010101', 'Rashid Khan', 1),
  (1, '0522020202', 'Joseph Mathew', 1),
  (2, '0553030303', 'Ali Raza', 2),
  (3, '0564040404', 'Samuel Okoro', 3),
  (2, '0505050505', 'Bilal Ahmed', 2);
)SQL");
}

} // namespace demo
