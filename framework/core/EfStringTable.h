#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/core/EfObject.h"

class CHfcFile;

// Lists of texts by key, read from the string-table text:
// - a carriage return, alone or before a line feed, counts as one line feed; the end of the file
//   ends the last line;
// - words start at the first byte that is not a space, tab, line feed, vertical tab or form feed;
// - a word starting with '*' is a key line: the rest of the line is the key, byte for byte;
// - a word starting with ';' is a comment: the rest of the line is skipped;
// - any other word is a string line, up to the line feed, byte for byte, appended to the current
//   key's list;
// - a piece holds at most 255 bytes: the 256th byte of a longer line is dropped and reading goes on
//   from the 257th as a new word;
// - the first word must be a key line; a key may appear in several key lines.
class CEfStringTable : public CEfObject {
public:
    CEfStringTable();
    ~CEfStringTable() override = default;

    // -1 selects locale 0; 0 and 1 select that locale; other values are ignored.
    virtual void SetLocale(int locale);
    // Adds every string of the file to the current locale. False when the first word is not a key
    // line, or at an empty key or a string starting with a 0 byte (what was read before stays).
    virtual bool LoadFromFile(CHfcFile* file);
    // Appends a copy of text to the key's list; always answers false.
    virtual bool AddString(const char* key, const char* text);
    // The index-th string of the key, valid for the table's life; null for a missing key or an
    // index outside the list.
    virtual const char* GetString(const char* key, int index);
    virtual int GetNumKeys();
    virtual int GetNumStrings(const char* key);
    virtual bool OnCreate() { return true; }
    void DebugViewAllItems();

    // The process-wide instance, or null.
    static CEfStringTable* GetInstance() { return sm_pInstance; }

protected:
    // Kept by CEfStringTableSingleton.
    static CEfStringTable* sm_pInstance;
    static int32_t sm_iRefCount;

private:
    // A deque keeps every text where it is while the list grows.
    using StringMap = std::map<std::string, std::deque<std::string>>;
    // The next byte, line ends folded to '\n'; -1 at the end of the text.
    int NextByte(const std::vector<unsigned char>& text, size_t* pos);

    int32_t m_iLocale = 0;
    StringMap m_amMaps[2];
    StringMap* m_pCurrent;
    char m_szCurrentKey[256] = {};
    char m_szToken[256] = {};
    unsigned char m_cCurrent = 0;
};

// The process-wide string table, or null.
CEfStringTable* GetStringTable();
