/*
 * Reads a string-table text into lists of strings grouped by key, one map per locale, and answers
 * lookups by key and index. LoadFromFile takes in the whole file first, then walks it through
 * NextByte, remembering the last key line and passing each string line to AddString. Loading,
 * adding and lookup all work on the map m_pCurrent points to, so SetLocale has to come before the
 * load meant for that locale.
 */
#include "framework/core/EfStringTable.h"

#include <cstring>

#include "platform/core/HfcFile.h"
#include "platform/core/HfcUtil.h"

CEfStringTable* CEfStringTable::sm_pInstance = nullptr;
int32_t CEfStringTable::sm_iRefCount = 0;

namespace {

// One less than the size of m_szToken and m_szCurrentKey, which leaves room for the terminating
// zero.
constexpr size_t kPieceMax = 255;
// The table is a resource of ours; anything larger is not one.
constexpr long kMaxFileSize = 16L * 1024 * 1024;

// Carriage return is absent because NextByte has already turned it into a line feed.
bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

// m_pCurrent points into the object itself and is never null, so the other methods use it
// unchecked.
CEfStringTable::CEfStringTable() : m_pCurrent(&m_amMaps[0]) {
    SetMyNameText("StringTable");
}

void CEfStringTable::SetLocale(int locale) {
    if (locale == -1) locale = 0;
    if (locale != 0 && locale != 1) return;
    m_iLocale = locale;
    m_pCurrent = &m_amMaps[locale];
}

// Bytes come back as 0 to 255, so a 0xFF byte in the text can't be mistaken for the -1 of the end.
int CEfStringTable::NextByte(const std::vector<unsigned char>& text, size_t* pos) {
    if (*pos >= text.size()) return -1;
    unsigned char c = text[(*pos)++];
    if (c == '\r') {
        if (*pos < text.size() && text[*pos] == '\n') ++*pos;
        c = '\n';
    }
    m_cCurrent = c;
    return c;
}

bool CEfStringTable::LoadFromFile(CHfcFile* file) {
    try {
        m_szCurrentKey[0] = '\0';
        if (!file) return false;
        std::vector<unsigned char> text;
        unsigned char chunk[4096];
        for (;;) {
            const long n = file->Read(chunk, sizeof chunk);
            if (n <= 0) break;
            text.insert(text.end(), chunk, chunk + n);
            if (static_cast<long>(text.size()) > kMaxFileSize) return false;
        }

        size_t pos = 0;
        bool first = true;
        int c = NextByte(text, &pos);
        for (;;) {
            while (c >= 0 && IsSpace(c)) c = NextByte(text, &pos);
            if (c < 0) return true;

            // Comments are skipped here, before the piece loop, so the 255-byte limit doesn't
            // split a long one into new words.
            if (c == ';') {
                if (first) return false;
                while (c >= 0 && c != '\n') c = NextByte(text, &pos);
                continue;
            }

            // One piece of the line: at most 255 bytes; the 256th of a longer line is dropped and
            // the next word starts after it.
            size_t length = 0;
            while (c >= 0 && c != '\n' && length < kPieceMax) {
                m_szToken[length++] = static_cast<char>(c);
                c = NextByte(text, &pos);
            }
            m_szToken[length] = '\0';
            // A 300-byte line gives a piece of 255 bytes, loses byte 256 and goes on with a word
            // of 44. A line of exactly 255 loses nothing, as c is then the line feed or the end.
            if (length == kPieceMax && c >= 0 && c != '\n') c = NextByte(text, &pos);

            if (m_szToken[0] == '*') {
                // The key ends at the line feed or at a 0 byte, as any text handed on does.
                if (m_szToken[1] == '\0') return false;
                // Copying length bytes from the second one includes the terminator: "*AB" has
                // length 3 and copies 'A', 'B' and the zero.
                std::memcpy(m_szCurrentKey, m_szToken + 1, length);
                first = false;
                continue;
            }
            if (first || m_szToken[0] == '\0') return false;
            AddString(m_szCurrentKey, m_szToken);
        }
    } catch (...) {
        return false;
    }
}

bool CEfStringTable::AddString(const char* key, const char* text) {
    if (!key || !text) return false;
    try {
        (*m_pCurrent)[key].emplace_back(text);
    } catch (...) {
    }
    return false;
}

// Uses find rather than operator[], so asking for a missing key doesn't create an empty list.
const char* CEfStringTable::GetString(const char* key, int index) {
    if (!key) return nullptr;
    const auto it = m_pCurrent->find(key);
    if (it == m_pCurrent->end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) {
        HfcDebugPrintf("string table: no string %d under %s\n", index, key);
        return nullptr;
    }
    return it->second[static_cast<size_t>(index)].c_str();
}

// A key line with no strings under it isn't counted, since a key enters the map only through
// AddString.
int CEfStringTable::GetNumKeys() {
    return static_cast<int>(m_pCurrent->size());
}

int CEfStringTable::GetNumStrings(const char* key) {
    if (!key) return 0;
    const auto it = m_pCurrent->find(key);
    return it == m_pCurrent->end() ? 0 : static_cast<int>(it->second.size());
}

void CEfStringTable::DebugViewAllItems() {
    for (const auto& [key, strings] : *m_pCurrent) {
        HfcDebugPrintf("*%s\n", key.c_str());
        for (const std::string& s : strings) HfcDebugPrintf("  %s\n", s.c_str());
    }
}

CEfStringTable* GetStringTable() {
    return CEfStringTable::GetInstance();
}
