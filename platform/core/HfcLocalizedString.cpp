/*
 * Finds a key by scanning line by line up to the first match, so a later duplicate is ignored; the
 * file is read again on each call.
 */
#include "platform/core/HfcLocalizedString.h"

#include <cstring>
#include <sstream>

#include "platform/core/HfcFile.h"
#include "platform/core/HfcResourceFile.h"

namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escaped pair is consumed whole: two backslashes and an n give one backslash and an n,
        // not a line break. A backslash before anything else, or at the end, stays.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool HfcFindLocalizedString(const std::string& contents, const char* key, std::string* text) {
    if (!key || !*key) return false;
    std::istringstream in(contents);
    std::string line;
    while (std::getline(in, line)) {
        // The first '=' splits the line: "a = b = c" gives key "a" and text "b = c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos || Trimmed(line).empty() || Trimmed(line)[0] == '#') continue;
        if (Trimmed(line.substr(0, eq)) != key) continue;
        // Trimmed before unescaping, so a line break written as an escape at either end survives.
        if (text) *text = Unescaped(Trimmed(line.substr(eq + 1)));
        return true;
    }
    return false;
}

bool HfcCopyLocalizedString(const char* key, std::string* text) {
    std::string path;
    if (!HfcGetResourcePath("Messages.txt", &path)) return false;
    std::string contents;
    if (!CHfcFile::ReadWholeFile(path.c_str(), &contents)) return false;
    return HfcFindLocalizedString(contents, key, text);
}
