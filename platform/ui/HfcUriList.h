#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The files of a text/uri-list (RFC 2483): one URI a line, lines ending in CR LF (or LF alone),
// '#' lines are comments. Only local file URIs give a path (file:///path or file://localhost/path,
// percent-escapes decoded); any other URI, an escaped zero byte, a path that is not absolute or
// longer than kMaxPath is left out. At most kMaxFiles paths are taken and at most kMaxBytes of the
// data are read, so a huge or hostile list costs no more than that.
class CHfcUriList {
public:
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxFiles = 1024;
    static constexpr size_t kMaxPath = 4096;

    static std::vector<std::string> ParseFiles(const char* data, size_t size);
};
