#pragma once

#include <string>

typedef struct _GKeyFile GKeyFile;

// The per-user preference store of one application: typed values under the application's id, kept
// in a key file in the user's configuration folder. Changes are written to disk by Synchronize() and
// by Close(), each time as a whole new file that replaces the old one, so a crash never leaves half
// a file. Every failure reads as the caller's default or drops the write; nothing throws.
class CHfcPreferences {
public:
    CHfcPreferences() = default;
    virtual ~CHfcPreferences();
    CHfcPreferences(const CHfcPreferences&) = delete;
    CHfcPreferences& operator=(const CHfcPreferences&) = delete;

    // Loads the store; false when the id can't name a group of the key file.
    bool Open(const char* applicationId);
    // Writes pending changes and forgets the id; nothing when closed. Changes that could not be
    // written are kept, and the next Open goes on from them, so a later save writes them too.
    void Close();
    bool Synchronize();
    bool IsOpen() const { return !m_sApplicationId.empty(); }

    int ReadInteger(const char* key, int defaultValue);
    long ReadLong(const char* key, long defaultValue);
    // The stored text when it fits in size bytes, else the default cut to size - 1 bytes.
    void ReadString(const char* key, char* buffer, int size, const char* defaultValue);
    bool GetKey(const char* key, char* buffer, int size);

    void WriteInteger(const char* key, int value);
    void WriteLong(const char* key, long value);
    void WriteString(const char* key, const char* value);
    bool SetKey(const char* key, const char* value);

    // <user configuration folder>/zq7-editor/preferences.ini
    static std::string GetStorePath();

private:
    bool ReadNumber(const char* key, long& value);
    bool ReadText(const char* key, std::string& value);
    bool CanWrite(const char* key) const;

    std::string m_sApplicationId;
    GKeyFile* m_pKeyFile = nullptr;  // while open, and after a close whose save failed
    bool m_bDirty = false;
};
