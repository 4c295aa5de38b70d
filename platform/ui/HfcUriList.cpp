/*
 * Walks the list line by line within the read limit, drops lines that are not usable file URIs,
 * lets GLib decode the others and collects the paths in list order. A line that fails a check does
 * not end the walk, and duplicates are kept.
 */
#include "platform/ui/HfcUriList.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

namespace {

bool HasEscapedZero(const std::string& uri) {
    // Adding to i instead of subtracting from size() keeps the unsigned bound right for strings
    // shorter than three characters.
    for (size_t i = 0; i + 2 < uri.size(); ++i)
        if (uri[i] == '%' && uri[i + 1] == '0' && uri[i + 2] == '0') return true;
    return false;
}

}  // namespace

std::vector<std::string> CHfcUriList::ParseFiles(const char* data, size_t size) {
    std::vector<std::string> files;
    if (!data) return files;
    const char* end = data + std::min(size, kMaxBytes);
    const char* line = data;
    while (line < end && files.size() < kMaxFiles) {
        const char* stop = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        const char* next = stop ? stop + 1 : end;
        if (!stop) stop = end;
        // A line cut by the read limit is not a whole URI.
        if (next == end && end != data + size && stop == end) break;
        std::string uri(line, stop);
        // Moved on before the checks, since each continue below would otherwise meet the same line
        // again.
        line = next;
        while (!uri.empty() && (uri.back() == '\r' || uri.back() == ' ' || uri.back() == '\t'))
            uri.pop_back();
        // A path byte may be escaped as three characters, and 32 more are allowed for the rest of
        // the URI: 4096 * 3 + 32 = 12320.
        if (uri.empty() || uri[0] == '#' || uri.size() > kMaxPath * 3 + 32) continue;
        if (uri.find('\0') != std::string::npos || HasEscapedZero(uri)) continue;
        if (g_ascii_strncasecmp(uri.c_str(), "file:", 5) != 0) continue;
        gchar* host = nullptr;
        gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
        // Only this machine's files: no host, or the local one by name.
        const bool local = !host || g_ascii_strcasecmp(host, "localhost") == 0;
        if (path && local && path[0] == '/' && std::strlen(path) <= kMaxPath) {
            try {
                files.emplace_back(path);
            } catch (...) {
                g_free(path);
                g_free(host);
                break;
            }
        }
        g_free(path);
        g_free(host);
    }
    return files;
}
