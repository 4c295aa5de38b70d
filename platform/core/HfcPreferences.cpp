#include "platform/core/HfcPreferences.h"

#include <glib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/core/HfcFile.h"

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

}  // namespace

CHfcPreferences::~CHfcPreferences() {
    Close();
    if (m_pKeyFile) g_key_file_free(m_pKeyFile);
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
    // Changes an earlier close could not save are still held with the store they were made to, so
    // the next write takes them along; only without them is the file read afresh.
    if (m_pKeyFile) return true;
    m_pKeyFile = g_key_file_new();
    // A missing or unreadable file leaves the store empty: every key then reads as its default.
    g_key_file_load_from_file(m_pKeyFile, GetStorePath().c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    m_bDirty = false;
    return true;
}

void CHfcPreferences::Close() {
    if (!IsOpen()) return;
    // A store whose changes could not be written is kept for the next Open.
    if (Synchronize()) {
        g_key_file_free(m_pKeyFile);
        m_pKeyFile = nullptr;
    }
    m_sApplicationId.clear();
}

bool CHfcPreferences::Synchronize() {
    if (!IsOpen()) return false;
    if (!m_bDirty) return true;
    const std::string path = GetStorePath();
    gchar* folder = g_path_get_dirname(path.c_str());
    const bool haveFolder = g_mkdir_with_parents(folder, 0700) == 0;
    g_free(folder);
    // Saved through a temporary file renamed over the old one. Changes that could not be saved
    // stay pending, so a later call tries again instead of answering true for them.
    CHfcFile::IgnoreFileSizeLimitSignal();
    if (!haveFolder || !g_key_file_save_to_file(m_pKeyFile, path.c_str(), nullptr)) return false;
    m_bDirty = false;
    return true;
}

bool CHfcPreferences::ReadNumber(const char* key, long& value) {
    if (!IsOpen() || !IsStoreName(key, true)) return false;
    gchar* text = g_key_file_get_value(m_pKeyFile, m_sApplicationId.c_str(), key, nullptr);
    if (!text) return false;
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
    gchar* text = g_key_file_get_string(m_pKeyFile, m_sApplicationId.c_str(), key, nullptr);
    if (!text) return false;
    value = text;
    g_free(text);
    return true;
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
    if (ReadText(key, value) && value.size() < static_cast<size_t>(size)) {
        CopyCut(buffer, size, value.c_str());
    } else {
        CopyCut(buffer, size, defaultValue);
    }
}

bool CHfcPreferences::GetKey(const char* key, char* buffer, int size) {
    std::string value;
    if (!ReadText(key, value)) return false;
    CopyCut(buffer, size, value.c_str());
    return true;
}

bool CHfcPreferences::CanWrite(const char* key) const {
    return IsOpen() && IsStoreName(key, true);
}

void CHfcPreferences::WriteInteger(const char* key, int value) {
    WriteLong(key, value);
}

void CHfcPreferences::WriteLong(const char* key, long value) {
    if (!CanWrite(key)) return;
    g_key_file_set_int64(m_pKeyFile, m_sApplicationId.c_str(), key, value);
    m_bDirty = true;
}

void CHfcPreferences::WriteString(const char* key, const char* value) {
    SetKey(key, value);
}

bool CHfcPreferences::SetKey(const char* key, const char* value) {
    // Text that is not valid UTF-8 can't be stored faithfully, so it is not stored at all.
    if (!CanWrite(key) || !value || !g_utf8_validate(value, -1, nullptr)) return false;
    g_key_file_set_string(m_pKeyFile, m_sApplicationId.c_str(), key, value);
    m_bDirty = true;
    return true;
}
