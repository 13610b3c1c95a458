// Options: the command line of demo-backend.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace demo {

struct Options
{
    std::string host = "127.0.0.1";
    int port = 8765;
    std::filesystem::path dataDir = "demo-data";
    std::filesystem::path mediaDir = TARVIK_DEMO_MEDIA_DIR;
    // Extra generated products; nullopt keeps whatever the data file holds.
    std::optional<int> extraProducts;
    bool quiet = false;
};

// Parses argv; on --help or an error prints to stdout/stderr and answers nullopt
// together with the exit code to use.
struct ParseResult
{
    std::optional<Options> options;
    int exitCode = 0;
};
[[nodiscard]] ParseResult parseOptions(int argc, char **argv);

} // namespace demo
