// The sample catalogue: product groups and products from the compiled-in
// catalogue file, plus optional generated products for big-catalogue trials.
#pragma once

#include "database.h"

#include <string>
#include <string_view>
#include <vector>

namespace demo::catalogue {

struct Entry
{
    std::string itemCode;
    std::string name;
    std::string group; // a group name, "combo", or empty for none
    std::string price; // decimal text, two decimals
    std::string vat;   // decimal text, two decimals
    std::string image; // file stem under /media/products/, or empty for none
};

// Parses the tab-separated catalogue; lines starting with '#' are comments.
[[nodiscard]] std::vector<Entry> parse(std::string_view tsv);

// Inserts the groups and products of the compiled-in catalogue. Caller holds the lock.
void seed(Database &db);
// Replaces the generated products by `count` new ones. Caller holds the lock.
void setGeneratedProducts(Database &db, int count);

// "/media/products/<stem>.png", the path the client puts after the host.
[[nodiscard]] std::string imagePath(std::string_view stem);

} // namespace demo::catalogue
