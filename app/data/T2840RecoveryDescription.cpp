/*
 * Gathers what a recovery copy says of its document, writes it as lines of text and reads it back.
 * The path, the title and the host are escaped before they go into the text, so the parser can cut
 * it at line breaks first and undo the escapes afterwards. The parser fills a description of its
 * own and hands it over at the end, so a text it refuses leaves the caller's untouched. Writer and
 * parser share the first line and the six keys, and must change together.
 */
#include "app/data/T2840RecoveryDescription.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

namespace {

// Compared whole on reading: with any other wording here, descriptions already on disk would be
// refused.
constexpr const char* kFirstLine = "ZQ7+ Editor recovery copy";

// The bytes are taken as unsigned, so those from 0x80 up pass unchanged and UTF-8 names stay
// readable; as signed values they would fall below 0x20 and be escaped. A tab becomes \x09.
std::string Escaped(const std::string& value) {
    std::string out;
    for (const unsigned char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes Escaped. On false, out may hold the part read so far.
bool Unescaped(const std::string& value, std::string* out) {
    out->clear();
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        // A backslash with nothing after it is a cut escape.
        if (++i >= value.size()) return false;
        if (value[i] == '\\') {
            out->push_back('\\');
        } else if (value[i] == 'n') {
            out->push_back('\n');
        } else if (value[i] == 'x' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 &&
                   HexDigit(value[i + 2]) >= 0) {
            // Exactly two digits belong to the escape: \x094 gives 0 * 16 + 9, a tab, and then a
            // plain 4. The index is left on the second digit for the loop to step past.
            out->push_back(char(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2])));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// A whole decimal number, nothing else.
bool Integer(const std::string& text, int64_t* value) {
    // strtoll would read an empty text as 0 without an error.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it, so an older error would be taken for
    // its own.
    errno = 0;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return false;
    *value = read;
    return true;
}

}  // namespace

// Two identities that are both invalid count as the same, whatever their other fields hold.
bool tagT2840RecoveryDescription::SaysTheSameAs(const tagT2840RecoveryDescription& other) const {
    const bool sameIdentity = identity.m_bValid == other.identity.m_bValid &&
                              (!identity.m_bValid || HfcSameFileIdentity(identity, other.identity));
    return path == other.path && title == other.title && process == other.process && host == other.host &&
           sameIdentity;
}

tagT2840RecoveryDescription T2840DescribeDocument(const std::string& path, const std::string& title,
                                                  const tagHfcFileIdentity& identity) {
    tagT2840RecoveryDescription description;
    description.path = path;
    description.title = title;
    description.identity = identity;
    description.time = int64_t(std::time(nullptr));
    description.process = int64_t(getpid());
    char host[256] = {};
    // The last byte stays zero, so a name cut to fit still ends. On failure the host stays empty,
    // which the parser accepts.
    if (gethostname(host, sizeof host - 1) == 0) description.host = host;
    return description;
}

std::string T2840FormatRecoveryDescription(const tagT2840RecoveryDescription& description) {
    std::string text = std::string(kFirstLine) + "\n";
    text += "path = " + Escaped(description.path) + "\n";
    text += "title = " + Escaped(description.title) + "\n";
    text += "time = " + std::to_string(description.time) + "\n";
    text += "process = " + std::to_string(description.process) + "\n";
    text += "host = " + Escaped(description.host) + "\n";
    const tagHfcFileIdentity& id = description.identity;
    if (id.m_bValid) {
        char line[160];
        // Five numbers of at most 20 characters and four spaces make 104, well within the line.
        std::snprintf(line, sizeof line, "%" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64,
                      id.m_uDevice, id.m_uInode, id.m_nSize, id.m_nChangeSec, id.m_nChangeNsec);
        text += std::string("identity = ") + line + "\n";
    } else {
        text += "identity = none\n";
    }
    return text;
}

bool T2840ParseRecoveryDescription(const std::string& text, tagT2840RecoveryDescription* description) {
    if (!description) return false;
    size_t at = text.find('\n');
    if (at == std::string::npos || text.compare(0, at, kFirstLine) != 0) return false;
    std::map<std::string, std::string> values;
    // Here at stands on the line break before the next line; stepping past it ends the loop when
    // that break was the last byte.
    while (++at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;  // cut short
        const std::string line = text.substr(at, end - at);
        at = end;
        // The first separator counts, so "title = a = b" gives the value "a = b".
        const size_t equals = line.find(" = ");
        if (equals == std::string::npos) return false;
        values[line.substr(0, equals)] = line.substr(equals + 3);
    }
    tagT2840RecoveryDescription read;
    // Checked before the values are read, since indexing the map would quietly make a missing one
    // empty.
    for (const char* key : {"path", "title", "time", "process", "host", "identity"})
        if (!values.count(key)) return false;
    if (!Unescaped(values["path"], &read.path) || !Unescaped(values["title"], &read.title) ||
        !Unescaped(values["host"], &read.host) || !Integer(values["time"], &read.time) ||
        !Integer(values["process"], &read.process))
        return false;
    const std::string& identity = values["identity"];
    if (identity != "none") {
        tagHfcFileIdentity& id = read.identity;
        unsigned long long device = 0, inode = 0;
        long long size = 0, seconds = 0, nanoseconds = 0;
        int consumed = 0;
        // %n adds nothing to the count of five; it tells where reading ended, so that text after
        // the last number is refused.
        if (std::sscanf(identity.c_str(), "%llu %llu %lld %lld %lld%n", &device, &inode, &size, &seconds,
                        &nanoseconds, &consumed) != 5 ||
            size_t(consumed) != identity.size())
            return false;
        id.m_uDevice = device;
        id.m_uInode = inode;
        id.m_nSize = size;
        id.m_nChangeSec = seconds;
        id.m_nChangeNsec = nanoseconds;
        id.m_bValid = true;
    }
    *description = read;
    return true;
}
