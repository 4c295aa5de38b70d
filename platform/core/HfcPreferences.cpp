#include "platform/core/HfcPreferences.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/core/HfcFile.h"
#include "platform/core/HfcUtil.h"

namespace {

// Group and key names must survive a round trip through the key file untouched.
bool IsStoreName(const char* name, bool isKey) {
    if (!name || !*name || !g_utf8_validate(name, -1, nullptr)) return false;
    const size_t length = std::strlen(name);
    if (name[0] == ' ' || name[length - 1] == ' ') return false;
    if (isKey && name[0] == '#') return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == '[' || c == ']' || (isKey && c == '=')) return false;
    }
    return true;
}

// The buffer is always terminated; a text longer than size - 1 bytes is cut there.
void CopyCut(char* buffer, int size, const char* text) {
    if (!buffer || size < 1) return;
    if (!text) text = "";
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t length = std::min(std::strlen(text), room);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// A value as the key file keeps it: line ends, tabs and backslashes escaped, and the blanks it
// begins with, which a reader would otherwise take for the space after the '='.
std::string Escape(const char* value) {
    std::string out;
    bool leading = true;
    for (const char* p = value; *p; ++p) {
        switch (*p) {
            case ' ':
                out += leading ? "\\s" : " ";
                break;
            case '\t':
                out += leading ? "\\t" : "\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                leading = false;
                break;
            default:
                out += *p;
                leading = false;
                break;
        }
    }
    return out;
}

// The text of a stored value; false for an escape the key file does not know.
bool Unescape(const std::string& raw, std::string* value) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size()) return false;
        switch (raw[i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    *value = out;
    return true;
}

// The reason of a failure, as the system words it, begun in lower case to follow a colon; EISDIR
// and EINVAL are what an open of a folder, or of anything else that is no file, answers.
std::string ErrorText(int error) {
    if (error == EISDIR) return "it is a folder";
    if (error == EINVAL) return "it is not a regular file";
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

CHfcPreferences::~CHfcPreferences() {
    Close();
}

std::string CHfcPreferences::GetStorePath() {
    gchar* path = g_build_filename(g_get_user_config_dir(), "zq7-editor", "preferences.ini", nullptr);
    std::string result(path);
    g_free(path);
    return result;
}

bool CHfcPreferences::Open(const char* applicationId) {
    Close();
    if (!IsStoreName(applicationId, false)) return false;
    m_sApplicationId = applicationId;
    // Read once: later opens go on from the lines in memory, changes that could not be saved
    // among them.
    if (!m_bLoaded) Load();
    return true;
}

void CHfcPreferences::Load() {
    m_bLoaded = true;
    m_bDirty = false;
    m_aLines.clear();
    const std::string path = GetStorePath();
    std::string reason;
    if (!ReadFile(path, &reason)) {
        m_aLines.clear();
        m_bUnreadable = true;
        HfcNotice("%s: the settings can't be read (%s): the defaults are used and the file is left as it is",
                  path.c_str(), reason.c_str());
    }
    IndexLines();
}

bool CHfcPreferences::ReadFile(const std::string& path, std::string* reason) {
    const int fd = CHfcFile::OpenRegular(path.c_str(), O_RDONLY);
    if (fd < 0) {
        // No file (or not even its folder) is a fresh start, not a file that can't be read.
        if (errno == ENOENT || errno == ENOTDIR) return true;
        *reason = ErrorText(errno);
        return false;
    }
    struct stat st;
    std::string text;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        *reason = ErrorText(errno);
    } else if (st.st_size > kMaxFileSize) {
        ok = false;
        *reason = "it is larger than 1 MB";
    } else {
        // Never more than the limit, though the file grew since.
        char buffer[65536];
        while (ok) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                *reason = ErrorText(errno);
            }
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
            if (long(text.size()) > kMaxFileSize) {
                ok = false;
                *reason = "it is larger than 1 MB";
            }
        }
        if (ok && text.find('\0') != std::string::npos) {
            ok = false;
            *reason = "it is not text";
        }
    }
    close(fd);
    if (!ok) return false;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        m_aLines.push_back({text.substr(begin, end - begin), {}, {}, 0});
        begin = end + 1;
    }
    return true;
}

// Each line is taken as the key file's parser takes it; one it would refuse is left out of the
// groups and keys, and kept as it is.
void CHfcPreferences::IndexLines() {
    m_mKeys.clear();
    m_mGroupEnds.clear();
    std::string group;
    bool inGroup = false;
    for (size_t i = 0; i < m_aLines.size(); ++i) {
        tagLine& line = m_aLines[i];
        line.group.clear();
        line.key.clear();
        std::string text = line.text;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        size_t start = 0;
        while (start < text.size() && g_ascii_isspace(text[start])) ++start;
        if (start == text.size() || text[start] == '#' || !g_utf8_validate(text.c_str(), -1, nullptr))
            continue;
        if (text[start] == '[') {
            const size_t close = text.find(']', start);
            const std::string name =
                close == std::string::npos ? "" : text.substr(start + 1, close - start - 1);
            size_t rest = close == std::string::npos ? text.size() : close + 1;
            while (rest < text.size() && (text[rest] == ' ' || text[rest] == '\t')) ++rest;
            bool valid = close != std::string::npos && rest == text.size() && !name.empty();
            for (const char c : name) valid = valid && c != '[' && !g_ascii_iscntrl(c);
            // A broken group line ends the group before it: the keys after it belong to none.
            inGroup = valid;
            group = valid ? name : "";
            if (valid) {
                line.group = group;
                m_mGroupEnds[group] = i;
            }
            continue;
        }
        const size_t eq = text.find('=', start);
        if (!inGroup || eq == std::string::npos || eq == start) continue;
        size_t keyEnd = eq;
        while (keyEnd > start && g_ascii_isspace(text[keyEnd - 1])) --keyEnd;
        size_t value = eq + 1;
        while (value < text.size() && g_ascii_isspace(text[value])) ++value;
        line.group = group;
        line.key = text.substr(start, keyEnd - start);
        line.value = value;
        m_mKeys[{group, line.key}] = i;
        m_mGroupEnds[group] = i;
    }
}

const CHfcPreferences::tagLine* CHfcPreferences::FindLine(const char* key) const {
    const auto found = m_mKeys.find({m_sApplicationId, key});
    return found == m_mKeys.end() ? nullptr : &m_aLines[found->second];
}

void CHfcPreferences::StoreValue(const char* key, const std::string& escaped) {
    tagLine line{std::string(key) + "=" + escaped, m_sApplicationId, key, std::strlen(key) + 1};
    m_bDirty = true;
    const auto found = m_mKeys.find({m_sApplicationId, key});
    if (found != m_mKeys.end()) {
        m_aLines[found->second] = line;
        return;
    }
    const auto group = m_mGroupEnds.find(m_sApplicationId);
    if (group != m_mGroupEnds.end()) {
        m_aLines.insert(m_aLines.begin() + long(group->second) + 1, line);
    } else {
        if (!m_aLines.empty() && !m_aLines.back().text.empty()) m_aLines.push_back({});
        m_aLines.push_back({"[" + m_sApplicationId + "]", m_sApplicationId, {}, 0});
        m_aLines.push_back(line);
    }
    IndexLines();
}

void CHfcPreferences::Close() {
    if (!IsOpen()) return;
    Synchronize();
    m_sApplicationId.clear();
}

bool CHfcPreferences::Synchronize() {
    if (!IsOpen()) return false;
    if (!m_bDirty) return true;
    // Changes that could not be saved stay pending, so a later call tries again instead of
    // answering true for them.
    const std::string path = GetStorePath();
    if (m_bUnreadable) {
        m_sWriteError = "it could not be read, so it is left as it is";
        return false;
    }
    if (!WriteFile(path, &m_sWriteError)) {
        HfcNotice("%s: the settings could not be saved: %s", path.c_str(), m_sWriteError.c_str());
        return false;
    }
    m_sWriteError.clear();
    m_bDirty = false;
    return true;
}

bool CHfcPreferences::WriteFile(const std::string& path, std::string* reason) {
    gchar* folder = g_path_get_dirname(path.c_str());
    const bool haveFolder = g_mkdir_with_parents(folder, 0700) == 0;
    const int folderError = errno;
    g_free(folder);
    if (!haveFolder) {
        *reason = ErrorText(folderError);
        return false;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *reason = ErrorText(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    std::string text;
    for (const tagLine& line : m_aLines) {
        text += line.text;
        text += '\n';
    }
    // Saved through a temporary file renamed over the old one (over the file a link names).
    errno = 0;
    CHfcFile file;
    bool ok = file.Open(path.c_str(), CHfcFile::kModeWrite);
    ok = ok && file.Write(text.data(), long(text.size())) == long(text.size());
    ok = ok && file.Commit();
    const int error = errno;
    file.Close();
    if (!ok) *reason = error ? ErrorText(error) : "it may not be written";
    return ok;
}

bool CHfcPreferences::ReadNumber(const char* key, long& value) {
    if (!IsOpen() || !IsStoreName(key, true)) return false;
    const tagLine* line = FindLine(key);
    if (!line) return false;
    gchar* text = g_strdup(line->text.c_str() + line->value);
    g_strstrip(text);
    char* end = nullptr;
    const long long parsed = *text ? std::strtoll(text, &end, 10) : 0;
    const bool ok = *text && end && *end == '\0';
    g_free(text);
    if (!ok) return false;
    // Stored numbers are 32-bit; anything beyond is held at the nearest end.
    value = static_cast<long>(parsed < INT32_MIN ? INT32_MIN : parsed > INT32_MAX ? INT32_MAX : parsed);
    return true;
}

bool CHfcPreferences::ReadText(const char* key, std::string& value) {
    if (!IsOpen() || !IsStoreName(key, true)) return false;
    const tagLine* line = FindLine(key);
    if (!line) return false;
    std::string raw = line->text.substr(line->value);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    return Unescape(raw, &value);
}

int CHfcPreferences::ReadInteger(const char* key, int defaultValue) {
    long value = 0;
    return ReadNumber(key, value) ? static_cast<int>(value) : defaultValue;
}

long CHfcPreferences::ReadLong(const char* key, long defaultValue) {
    long value = 0;
    return ReadNumber(key, value) ? value : defaultValue;
}

void CHfcPreferences::ReadString(const char* key, char* buffer, int size, const char* defaultValue) {
    if (!buffer || size < 1) return;
    std::string value;
    CopyCut(buffer, size, ReadFitting(key, size, &value) ? value.c_str() : defaultValue);
}

bool CHfcPreferences::GetKey(const char* key, char* buffer, int size) {
    std::string value;
    const bool read = buffer && size >= 1 && ReadFitting(key, size, &value);
    CopyCut(buffer, size, value.c_str());
    return read;
}

bool CHfcPreferences::ReadFitting(const char* key, int size, std::string* value) {
    if (!ReadText(key, *value)) return false;
    if (value->size() < static_cast<size_t>(size)) return true;
    value->clear();
    TellOnce(key, "was too long and is taken as its default");
    return false;
}

void CHfcPreferences::TellOnce(const char* key, const std::string& what) {
    if (!m_aToldKeys.insert(std::string(key) + '\n' + what).second) return;
    HfcNotice("%s: the setting %s %s", GetStorePath().c_str(), key, what.c_str());
}

bool CHfcPreferences::CanWrite(const char* key) const {
    return IsOpen() && IsStoreName(key, true);
}

void CHfcPreferences::WriteInteger(const char* key, int value) {
    WriteLong(key, value);
}

void CHfcPreferences::WriteLong(const char* key, long value) {
    if (!CanWrite(key)) return;
    StoreValue(key, std::to_string(value));
}

void CHfcPreferences::WriteString(const char* key, const char* value) {
    SetKey(key, value);
}

bool CHfcPreferences::SetKey(const char* key, const char* value) {
    // A name that can't be a key is the program's own mistake, never a user's setting: refused
    // without a word. Text that is not valid UTF-8 can't be stored faithfully, so it is not stored
    // at all.
    if (!IsStoreName(key, true)) return false;
    const char* reason = !IsOpen()                              ? "the settings are not open"
                         : !value                               ? "there is no text to save"
                         : !g_utf8_validate(value, -1, nullptr) ? "its text is not valid UTF-8"
                                                                : nullptr;
    if (reason) {
        TellOnce(key, std::string("was not saved: ") + reason);
        return false;
    }
    StoreValue(key, Escape(value));
    return true;
}
