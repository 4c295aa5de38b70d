#pragma once

#include <cstdint>
#include <string>

#include "framework/core/EfObject.h"

class CHfcPreferences;

// The program's settings: every stored key is read once at start-up and kept here for all readers;
// each setter writes its one key back at once, with the others the store holds in memory (the file
// is not read again). Beside them, the ports found by automatic detection,
// kept only while the program runs.
class CT2840PreferencesData : public CEfObject {
public:
    CT2840PreferencesData();
    ~CT2840PreferencesData() override;

    bool Create();
    void Destroy();

    static constexpr const char* kApplicationId = "VRELL ZQ7+ Editor";
    // A device index that chooses no port.
    static constexpr int kNoDevice = -2;
    static constexpr int kNameSize = 256;
    static constexpr int kMinAudioBufferSize = 129;
    // Larger buffers are no use to the preview and would only cost memory.
    static constexpr int kMaxAudioBufferSize = 1 << 20;

    bool GetWarnBeforeTransmit() const { return m_bWarnBeforeTransmit; }
    bool GetWarnBeforeTransmitMacOSX7() const { return m_bWarnBeforeTransmitMacOSX7; }
    bool GetUseDirectAccess() const { return m_bUseDirectAccess; }
    int GetWindowX() const { return m_iWindowX; }
    int GetWindowY() const { return m_iWindowY; }
    int GetAudioBufferSize() const { return m_iAudioBufferSize; }
    bool GetAutoDetect() const { return m_bAutoDetect; }
    // The bounds of the history of changes: steps 0 (no history) to 10000, default 500;
    // megabytes 16 to 4096, default 256. Read only; a value outside its range is the default.
    int GetUndoHistorySteps() const { return m_iUndoHistorySteps; }
    int GetUndoHistoryMegabytes() const { return m_iUndoHistoryMegabytes; }
    // Whether the unsaved document is kept in a recovery copy, offered at the next start after an
    // end without saving: on unless "RecoveryCopies" is 0. Read only.
    bool GetRecoveryCopies() const { return m_bRecoveryCopies; }
    // The zoom the user chose last, in percent of a zoom step (75 to 200); 0 until one is chosen.
    int GetZoom() const { return m_iZoom; }
    const char* GetMidiInDeviceName() const { return m_szMidiInDeviceName; }
    int GetMidiInDeviceIndex() const { return m_iMidiInDeviceIndex; }
    const char* GetMidiOutDeviceName() const { return m_szMidiOutDeviceName; }
    int GetMidiOutDeviceIndex() const { return m_iMidiOutDeviceIndex; }

    void SetWindowX(int x);
    void SetWindowY(int y);
    void SetAutoDetect(bool autoDetect);
    // Ignores a percent that is no zoom step.
    void SetZoom(int percent);
    void SetMidiInDeviceName(const char* name);
    void SetMidiInDeviceIndex(int index);
    void SetMidiOutDeviceName(const char* name);
    void SetMidiOutDeviceIndex(int index);
    void SetUseDirectAccess(bool useDirectAccess);
    void SetWarnBeforeTransmit(bool warn);
    void SetWarnBeforeTransmitMacOSX7(bool warn);
    // Ignores sizes below kMinAudioBufferSize and above kMaxAudioBufferSize.
    void SetAudioBufferSize(int size);

    // The ports of the last automatic detection (memory only).
    const char* GetCacheMidiInDeviceName() const { return m_szCacheMidiInDeviceName; }
    int GetCacheMidiInDeviceIndex() const { return m_iCacheMidiInDeviceIndex; }
    const char* GetCacheMidiOutDeviceName() const { return m_szCacheMidiOutDeviceName; }
    int GetCacheMidiOutDeviceIndex() const { return m_iCacheMidiOutDeviceIndex; }
    void SetCacheMidiInDeviceName(const char* name);
    void SetCacheMidiInDeviceIndex(int index) { m_iCacheMidiInDeviceIndex = index; }
    void SetCacheMidiOutDeviceName(const char* name);
    void SetCacheMidiOutDeviceIndex(int index) { m_iCacheMidiOutDeviceIndex = index; }

    // Whether a setter's write could not be saved since the last call, and why (the reason of the
    // last such failure); the next call starts afresh.
    bool TakeWriteFailure(std::string* reason);
    // The file the settings are kept in.
    static std::string GetStorePath();

private:
    void WriteInteger(const char* key, int value);
    void WriteString(const char* key, const char* value);
    // Closes the store after a write, keeping a failure to save it for TakeWriteFailure.
    void CloseStore();

    int32_t m_iWindowX;
    int32_t m_iWindowY;
    bool m_bAutoDetect;
    char m_szMidiInDeviceName[kNameSize];
    int32_t m_iMidiInDeviceIndex;
    char m_szMidiOutDeviceName[kNameSize];
    int32_t m_iMidiOutDeviceIndex;
    bool m_bUseDirectAccess;
    bool m_bWarnBeforeTransmit;
    int32_t m_iAudioBufferSize;
    bool m_bWarnBeforeTransmitMacOSX7;
    int32_t m_iUndoHistorySteps = 500;
    int32_t m_iUndoHistoryMegabytes = 256;
    bool m_bRecoveryCopies = true;
    int32_t m_iZoom = 0;
    CHfcPreferences* m_pStore;
    char m_szCacheMidiInDeviceName[kNameSize];
    int32_t m_iCacheMidiInDeviceIndex;
    char m_szCacheMidiOutDeviceName[kNameSize];
    int32_t m_iCacheMidiOutDeviceIndex;
    bool m_bWriteFailed = false;
    std::string m_sWriteError;
};
