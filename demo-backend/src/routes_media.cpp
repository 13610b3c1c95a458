// Product images and the outlet logo, served from the media folder with a
// content type, a validator and cache headers so the till's disk cache can keep them.
#include "routes.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace demo {

namespace {

// Chooses the type by the last extension alone, without looking at the content. The comparison is
// case-sensitive, so "logo.PNG" is sent as plain bytes.
std::string contentType(const std::filesystem::path &file)
{
    const std::string extension = file.extension().string();
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg" || extension == ".jpeg")
        return "image/jpeg";
    if (extension == ".svg")
        return "image/svg+xml";
    if (extension == ".webp")
        return "image/webp";
    return "application/octet-stream";
}

// Only plain names below the media folder: letters, digits, '-', '_', '.', and '/'
// between segments; no segment may start with a dot.
bool safeRelativePath(const std::string &path)
{
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    // Starting with a slash makes the first character count as the start of a segment. ".env"
    // fails at once, "a/../b" fails at the dot after the slash and "a//b" at the second slash,
    // while "a/b.png" passes.
    char previous = '/';
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == '/';
        if (!plain || (previous == '/' && (c == '.' || c == '/')))
            return false;
        previous = c;
    }
    return true;
}

// Formats a file time as an HTTP date. File times use a clock with its own epoch, so they are
// converted to system time first.
std::string httpDate(std::filesystem::file_time_type time)
{
    const auto system =
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm utc{};
    // Uses the caller's buffer instead of a shared one, as requests may run on several threads.
    gmtime_r(&seconds, &utc);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return buffer;
}

void serveMedia(Context &context, const httplib::Request &req, httplib::Response &res)
{
    const std::string relative = req.matches[1].str();
    // Makes the file calls below report through this variable instead of throwing.
    std::error_code error;
    const std::filesystem::path file = context.options.mediaDir / relative;
    // The name is checked first, so a refused path never reaches the file system. Folders and
    // missing files get the same 404.
    if (!safeRelativePath(relative) || !std::filesystem::is_regular_file(file, error)) {
        res.status = 404;
        res.set_content("{\"detail\":\"Not found.\"}", "application/json");
        return;
    }
    const auto size = std::filesystem::file_size(file, error);
    const auto modified = std::filesystem::last_write_time(file, error);
    std::ostringstream etag;
    // Size and modification time in hex, with the quotes as part of the value: a file of 255 bytes
    // starts with "ff-. Replacing a file normally changes one of them, so the tag can be built
    // without reading the content.
    etag << '"' << std::hex << size << '-' << modified.time_since_epoch().count() << '"';

    // Set before the comparison so that a 304 answer carries them too. 86400 seconds is one day.
    res.set_header("Cache-Control", "public, max-age=86400");
    res.set_header("ETag", etag.str());
    res.set_header("Last-Modified", httpDate(modified));
    // Compares the whole header text; anything but this exact tag gets the full file.
    if (req.get_header_value("If-None-Match") == etag.str()) {
        res.status = 304;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file into memory, so its size counts for each request being served.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.status = 200;
    res.set_content(std::move(bytes), contentType(file));
}

} // namespace

void registerMediaRoutes(httplib::Server &server, Context &context)
{
    // The group takes everything after /media/, slashes included, and serveMedia reads it as
    // matches[1].
    server.Get("/media/(.+)", withContext(context, serveMedia));
}

} // namespace demo
