#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The per-user preference store of one application: typed values under the application's id, kept
// in a key file in the user's configuration folder. The file is read once, on the first Open, and
// held in memory as its lines; a change replaces its key's line there, or adds one to its group.
// Changes are written to disk by Synchronize() and by Close(), each time as a whole new file made
// from the lines in memory that replaces the old one (through a link, the file it names), so a crash
// never leaves half a file.
//
// Reading is tolerant: a line that is neither a group, a key, a comment nor blank is skipped for
// reading and written back unchanged in its place, and keys and groups of others are kept. A file
// that can't be read at all (not text, larger than kMaxFileSize, or unreadable) is said so once on
// stderr; every key then reads as its default, and the file is never written over by this object.
// A write that fails is said on stderr with the file and the reason, and GetWriteError() tells it.
// Nothing throws.
class CHfcPreferences {
public:
    static constexpr long kMaxFileSize = 1 << 20;

    CHfcPreferences() = default;
    virtual ~CHfcPreferences();
    CHfcPreferences(const CHfcPreferences&) = delete;
    CHfcPreferences& operator=(const CHfcPreferences&) = delete;

    // Loads the store the first time; false when the id can't name a group of the key file.
    bool Open(const char* applicationId);
    // Writes pending changes and forgets the id; nothing when closed. Changes that could not be
    // written are kept, and a later save writes them too.
    void Close();
    bool Synchronize();
    bool IsOpen() const { return !m_sApplicationId.empty(); }

    // Why the last save failed, in words; empty after a save that succeeded or when none was made.
    const std::string& GetWriteError() const { return m_sWriteError; }

    int ReadInteger(const char* key, int defaultValue);
    long ReadLong(const char* key, long defaultValue);
    // The stored text when it fits in size bytes, else the default cut to size - 1 bytes. A text
    // that does not fit is told on the standard error, once per key for this object.
    void ReadString(const char* key, char* buffer, int size, const char* defaultValue);
    // The same with an empty default, answering whether the stored text was given.
    bool GetKey(const char* key, char* buffer, int size);

    void WriteInteger(const char* key, int value);
    void WriteLong(const char* key, long value);
    // A text that can't be stored (not valid UTF-8, or the store closed) is not, and is told on the
    // standard error, once per key for this object.
    void WriteString(const char* key, const char* value);
    bool SetKey(const char* key, const char* value);

    // <user configuration folder>/zq7-editor/preferences.ini
    static std::string GetStorePath();

private:
    struct tagLine {
        std::string text;   // as in the file, without its line end
        std::string group;  // of a group line, or of a key line: the group it is in
        std::string key;    // of a key line
        size_t value = 0;   // of a key line: where its value begins in text
    };

    void Load();
    // Reads the file's lines; false, with the reason, when it can't be read at all.
    bool ReadFile(const std::string& path, std::string* reason);
    void IndexLines();
    // The line of the key in the application's group; null when there is none.
    const tagLine* FindLine(const char* key) const;
    void StoreValue(const char* key, const std::string& escaped);
    bool ReadNumber(const char* key, long& value);
    bool ReadText(const char* key, std::string& value);
    // The stored text when it fits in size bytes (terminator included); a longer one is told.
    bool ReadFitting(const char* key, int size, std::string* value);
    // One line on the standard error about the setting of the key (a name the store can hold),
    // the first time for the key and what is said.
    void TellOnce(const char* key, const std::string& what);
    bool CanWrite(const char* key) const;
    bool WriteFile(const std::string& path, std::string* reason);

    std::string m_sApplicationId;
    bool m_bLoaded = false;
    bool m_bUnreadable = false;  // the file could not be read: it is never written over
    bool m_bDirty = false;
    std::vector<tagLine> m_aLines;
    // (group, key) to the key's last line; each group to its last line.
    std::map<std::pair<std::string, std::string>, size_t> m_mKeys;
    std::map<std::string, size_t> m_mGroupEnds;
    std::string m_sWriteError;
    std::set<std::string> m_aToldKeys;
};
