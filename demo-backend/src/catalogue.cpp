/*
 * Turns the built-in tab-separated catalogue into product and group rows, and adds or removes
 * numbered filler products marked generated = 1. seed() parses the text and inserts each group
 * when a product first names it. setGeneratedProducts() then builds on those rows, taking its
 * groups and images from the tables, so it has to run after seeding to have any effect. Neither
 * opens a transaction of its own; that is left to the caller.
 */
#include "catalogue.h"

#include "catalogue_data.h"
#include "money.h"

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>

namespace demo::catalogue {

namespace {

// Keeps empty fields, so n tabs give n + 1 fields: "a", tab, tab, "b" yields "a", "" and "b".
// parse() relies on this for its field count.
std::vector<std::string> splitTabs(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// Parsing and formatting again gives every stored amount the one form money::format() writes; text
// that is no amount throws and so ends the whole parse.
std::string normalisedAmount(const std::string &text, std::string_view what)
{
    const auto value = money::parse(text);
    if (!value)
        throw std::runtime_error("catalogue: bad " + std::string(what) + " '" + text + "'");
    return money::format(*value);
}

// Words for generated dishes, by group name; groups not listed use the fallback.
const std::map<std::string, std::array<const char *, 6>> kDishWords = {
    {"Burgers", {"Burger", "Slider", "Melt Burger", "Stack", "Smash", "Brioche Burger"}},
    {"Pizza", {"Pizza", "Flatbread", "Calzone", "Pizzetta", "Manakish", "Stone Pizza"}},
    {"Salads", {"Salad", "Bowl", "Slaw", "Greens", "Tabbouleh", "Poke Bowl"}},
    {"Wraps & Sandwiches", {"Wrap", "Panini", "Toastie", "Sub", "Saj", "Bagel"}},
    {"Pasta", {"Penne", "Linguine", "Rigatoni", "Gnocchi", "Ravioli", "Tagliatelle"}},
    {"Grills", {"Skewers", "Grill Plate", "Kebab", "Tikka", "Cutlets", "Steak"}},
    {"Sides", {"Fries", "Wedges", "Dip", "Bites", "Rice", "Mash"}},
    {"Desserts", {"Cake", "Pudding", "Tart", "Brownie", "Sundae", "Cookie"}},
    {"Coffee", {"Latte", "Mocha", "Cortado", "Macchiato", "Cold Brew", "Affogato"}},
    {"Cold Drinks", {"Lemonade", "Juice", "Smoothie", "Iced Tea", "Shake", "Mojito"}},
};
constexpr std::array<const char *, 12> kAdjectives = {"House", "Spicy",   "Smoky",  "Garden",  "Golden", "Classic",
                                                      "Royal", "Harissa", "Zaatar", "Truffle", "Citrus", "Chef's"};

} // namespace

// Empty lines and lines starting with # are skipped, and any other line must have exactly six
// fields or the parse throws. A last line without a newline is still read.
std::vector<Entry> parse(std::string_view tsv)
{
    std::vector<Entry> entries;
    std::size_t start = 0;
    while (start < tsv.size()) {
        std::size_t end = tsv.find('\n', start);
        if (end == std::string_view::npos)
            end = tsv.size();
        const std::string_view line = tsv.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        auto fields = splitTabs(line);
        if (fields.size() != 6)
            throw std::runtime_error("catalogue: expected 6 fields in '" + std::string(line) + "'");
        // A lone "-" stands for no value in the group and image columns; in the other columns it
        // gets no such treatment.
        auto orEmpty = [](std::string &text) { return text == "-" ? std::string() : text; };
        entries.push_back({fields[0], fields[1], orEmpty(fields[2]), normalisedAmount(fields[3], "price"),
                           normalisedAmount(fields[4], "VAT"), orEmpty(fields[5])});
    }
    return entries;
}

std::string imagePath(std::string_view stem)
{
    return "/media/products/" + std::string(stem) + ".png";
}

void seed(Database &db)
{
    std::map<std::string, std::int64_t> groups;
    auto insertGroup = db.prepare("INSERT INTO product_groups (name) VALUES (?)");
    auto insertProduct = db.prepare("INSERT INTO products (item_code, name, sales_price, vat_percentage, group_id,"
                                    " is_combo, image) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const auto &entry : parse(kCatalogueTsv)) {
        std::optional<std::int64_t> groupId;
        // The group name "combo" is a marker, not a group: such a product gets is_combo = 1, no
        // group id, and no row in product_groups.
        const bool combo = entry.group == "combo";
        if (!combo && !entry.group.empty()) {
            auto found = groups.find(entry.group);
            if (found == groups.end()) {
                insertGroup.bind(1, entry.group).run();
                insertGroup.reset();
                // The id must be read straight after the group's insert, before the product insert
                // below changes the last inserted id.
                found = groups.emplace(entry.group, db.lastInsertId()).first;
            }
            groupId = found->second;
        }
        std::optional<std::string> image;
        if (!entry.image.empty())
            image = imagePath(entry.image);
        insertProduct.bindAll(entry.itemCode, entry.name, entry.price, entry.vat, groupId,
                              static_cast<std::int64_t>(combo), image);
        insertProduct.run();
        // The statement is prepared once for all rows, so it is reset after each run before new
        // values are bound.
        insertProduct.reset();
    }
}

// Replaces the generated products rather than adding to them: asking for 100 and then 50 leaves
// 50. A count of zero or less, or a catalogue without groups, just removes them.
void setGeneratedProducts(Database &db, int count)
{
    db.exec("DELETE FROM products WHERE generated = 1");
    struct Group
    {
        std::int64_t id;
        std::string name;
        std::vector<std::string> images;
    };
    std::vector<Group> groups;
    auto groupRows = db.prepare("SELECT id, name FROM product_groups ORDER BY id");
    while (groupRows.step())
        groups.push_back({groupRows.integer(0), groupRows.text(1), {}});
    if (groups.empty() || count <= 0)
        return;
    // The generated rows are already deleted here, so the images collected come from the seeded
    // products alone.
    for (auto &group : groups) {
        auto images = db.prepare("SELECT image FROM products WHERE group_id = ? AND image IS NOT NULL ORDER BY id");
        images.bind(1, group.id);
        while (images.step())
            group.images.push_back(images.text(0));
    }

    // The fixed seed, with plain remainders instead of library distributions, gives the same
    // products on every run and platform as long as groups and images are unchanged. A smaller
    // count is then a prefix of a larger one. Adding, dropping or reordering a draw changes the
    // products that follow.
    std::mt19937 random(20240305u);
    auto insert = db.prepare("INSERT INTO products (item_code, name, sales_price, vat_percentage, group_id, is_combo,"
                             " image, generated) VALUES (?, ?, ?, ?, ?, 0, ?, 1)");
    for (int i = 1; i <= count; ++i) {
        // Groups take turns: with ten groups, products 1 and 11 both go to the first.
        const Group &group = groups[static_cast<std::size_t>(i - 1) % groups.size()];
        const auto words = kDishWords.find(group.name);
        // The 6 is the length of each word list in kDishWords and has to change with it. A group
        // without a list gets "Special" and uses up no draw.
        const char *dish = words != kDishWords.end() ? words->second[random() % 6] : "Special";
        const std::string name =
            std::string(kAdjectives[random() % kAdjectives.size()]) + " " + dish + " No. " + std::to_string(i);
        char code[24];
        std::snprintf(code, sizeof code, "GEN-%06d", i);
        // The remainder runs from 0 to 224, so prices go from 8.00 to 120.00 in steps of 0.50,
        // which a double holds exactly.
        const double price = 8.0 + static_cast<double>(random() % 225) * 0.5;
        std::optional<std::string> image;
        // Every ninth product goes without an image, as do those whose group has none to lend.
        // Every fifteenth gets zero VAT below, so number 45 has neither.
        if (!group.images.empty() && i % 9 != 0)
            image = group.images[random() % group.images.size()];
        insert.bindAll(std::string(code), name, money::format(price), std::string(i % 15 == 0 ? "0.00" : "5.00"),
                       group.id, image);
        insert.run();
        insert.reset();
    }
}

} // namespace demo::catalogue
