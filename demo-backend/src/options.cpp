/*
 * Turns the command line into Options, starting from the defaults and overwriting them argument by
 * argument. The first problem ends parsing through failure(), which prints the usage text and
 * answers exit code 2; help ends it with code 0. In both cases the options are empty, which tells
 * main to exit. When an option is repeated, the last value wins.
 */
#include "options.h"

#include <charconv>
#include <iostream>
#include <string_view>

namespace demo {

namespace {

constexpr std::string_view kUsage =
    "usage: demo-backend [--host 127.0.0.1] [--port 8765] [--data DIR] [--media DIR] [--products N] [--quiet]\n"
    "\n"
    "  --host ADDR    address to listen on (default 127.0.0.1)\n"
    "  --port PORT    port to listen on; 0 picks a free one (default 8765)\n"
    "  --data DIR     folder of the SQLite file, seeded on first start (default ./demo-data)\n"
    "  --media DIR    folder with logo.png and products/*.png (default: the source tree's media)\n"
    "  --products N   keep N extra generated products in the catalogue (for big catalogues)\n"
    "  --quiet        do not log requests to stderr\n"
    "\n"
    "Prints one line 'listening on HOST:PORT' to stdout once it accepts connections.\n";

// The whole text must be a number within the inclusive range: "80a", an empty text and an
// overflowing number all give nullopt.
std::optional<int> toInt(std::string_view text, int low, int high)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

ParseResult failure(std::string_view message)
{
    std::cerr << "demo-backend: " << message << "\n" << kUsage;
    return {std::nullopt, 2};
}

} // namespace

ParseResult parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return {std::nullopt, 0};
        }
        if (arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        // Has to follow the flags that take no value, or a final "--quiet" would be refused.
        if (i + 1 >= argc)
            return failure(std::string(arg) + " needs a value");
        // Advancing i consumes the value, so the loop continues with the next option: for "--port
        // 80 --quiet" it goes from 1 to 2, then 3.
        const std::string_view value = argv[++i];
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--port") {
            auto port = toInt(value, 0, 65535);
            if (!port)
                return failure("--port takes a number from 0 to 65535");
            options.port = *port;
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--media") {
            options.mediaDir = value;
        } else if (arg == "--products") {
            auto count = toInt(value, 0, 1000000);
            if (!count)
                return failure("--products takes a number from 0 to 1000000");
            // A given 0 is stored as a count and stays distinct from leaving the option out.
            options.extraProducts = *count;
        } else {
            return failure("unknown option " + std::string(arg));
        }
    }
    return {options, 0};
}

} // namespace demo
