/*
 * Holds the program's settings in fields and mirrors them in a preferences store. Create reads the
 * stored values into the fields, replacing unusable ones. After that, the setters of stored values
 * update the field and write its one key through WriteInteger or WriteString, which open and close
 * the store around each write. The setters don't return a write failure: CloseStore notes it, and
 * TakeWriteFailure hands it over later. The cache names have no keys, so they last only for the
 * run.
 */
#include "app/core/T2840PreferencesData.h"

#include <cstring>

#include "platform/core/HfcPreferences.h"
#include "platform/core/HfcScale.h"

namespace {

// These keys are shared by Create and the setters. Renaming one would leave the user's stored
// value unread, and the default would come back.
const char kWarnBeforeTransmitMacOSX7[] = "WarnBeforeTransmitMacOSX7";
const char kWarnBeforeTransmit[] = "WarnBeforeTransmit";
const char kUseDirectAccess[] = "UseDirectAccess";
const char kMainWindowX[] = "MainWindow-X";
const char kMainWindowY[] = "MainWindow-Y";
const char kAudioBufferSize[] = "AudioBufferSize";
const char kMidiDeviceAutoDetect[] = "MidiDeviceAutoDetect";
// Spelled so in every stored preferences file; must stay so.
const char kMidiInDeviceName[] = "MidiInDeviecName";
const char kMidiInDeviceIndex[] = "MidiInDeviceIndex";
const char kMidiOutDeviceName[] = "MidiOutDeviceName";
const char kMidiOutDeviceIndex[] = "MidiOutDeviceIndex";
const char kUndoHistorySteps[] = "UndoHistorySteps";
const char kUndoHistoryMegabytes[] = "UndoHistoryMegabytes";
const char kRecoveryCopies[] = "RecoveryCopies";
const char kZoom[] = "Zoom";

const int kDefaultWindowPosition = 50;
const int kDefaultAudioBufferSize = 8192;

// Names are held as their first 255 bytes, the way port names are listed.
void SetName(char (&field)[CT2840PreferencesData::kNameSize], const char* name) {
    // A null name counts as empty. A longer name is cut so that the terminator below still fits in
    // the field.
    const size_t length = name ? strnlen(name, sizeof(field) - 1) : 0;
    // The test keeps a null name away from memcpy, which may not be given one even for zero bytes.
    if (length) std::memcpy(field, name, length);
    field[length] = '\0';
}

// The steps are held in the scale's own unit, so each is converted to a percentage before it is
// compared.
bool IsZoomStep(int percent) {
    for (int32_t step : kHfcZoomSteps)
        if (tagHfcScale{step}.Percent() == percent) return true;
    return false;
}

bool IsAudioBufferSize(int size) {
    return size >= CT2840PreferencesData::kMinAudioBufferSize &&
           size <= CT2840PreferencesData::kMaxAudioBufferSize;
}

}  // namespace

// These values stand until Create runs. With no store yet, a setter called before then changes
// only its field.
CT2840PreferencesData::CT2840PreferencesData()
    : m_iWindowX(kDefaultWindowPosition),
      m_iWindowY(kDefaultWindowPosition),
      m_bAutoDetect(true),
      m_szMidiInDeviceName(),
      m_iMidiInDeviceIndex(kNoDevice),
      m_szMidiOutDeviceName(),
      m_iMidiOutDeviceIndex(kNoDevice),
      m_bUseDirectAccess(false),
      m_bWarnBeforeTransmit(true),
      m_iAudioBufferSize(kDefaultAudioBufferSize),
      m_bWarnBeforeTransmitMacOSX7(true),
      m_pStore(nullptr),
      m_szCacheMidiInDeviceName(),
      m_iCacheMidiInDeviceIndex(-1),
      m_szCacheMidiOutDeviceName(),
      m_iCacheMidiOutDeviceIndex(-1) {
    SetMyNameText("PreferencesData");
}

CT2840PreferencesData::~CT2840PreferencesData() {
    Destroy();
}

bool CT2840PreferencesData::Create() {
    // An existing store object is kept, so calling Create again reads the values afresh without
    // leaking it.
    if (!m_pStore) m_pStore = new CHfcPreferences;
    CHfcPreferences& store = *m_pStore;
    store.Open(kApplicationId);
    m_bWarnBeforeTransmitMacOSX7 = store.ReadInteger(kWarnBeforeTransmitMacOSX7, 1) != 0;
    m_bWarnBeforeTransmit = store.ReadInteger(kWarnBeforeTransmit, 1) != 0;
    m_bUseDirectAccess = store.ReadInteger(kUseDirectAccess, 0) != 0;
    m_iWindowX = store.ReadInteger(kMainWindowX, kDefaultWindowPosition);
    m_iWindowY = store.ReadInteger(kMainWindowY, kDefaultWindowPosition);
    // Checked as its setter checks it, so a hand-edited file can't ask for a useless buffer.
    m_iAudioBufferSize = store.ReadInteger(kAudioBufferSize, kDefaultAudioBufferSize);
    // A size out of range becomes the default 8192, not the nearest limit as with the undo
    // settings below.
    if (!IsAudioBufferSize(m_iAudioBufferSize)) m_iAudioBufferSize = kDefaultAudioBufferSize;
    m_bAutoDetect = store.ReadInteger(kMidiDeviceAutoDetect, 1) != 0;
    // Names are written whole, so they are read through a buffer larger than the field.
    char name[4096];
    store.ReadString(kMidiInDeviceName, name, sizeof(name), "");
    SetName(m_szMidiInDeviceName, name);
    m_iMidiInDeviceIndex = store.ReadInteger(kMidiInDeviceIndex, kNoDevice);
    store.ReadString(kMidiOutDeviceName, name, sizeof(name), "");
    SetName(m_szMidiOutDeviceName, name);
    m_iMidiOutDeviceIndex = store.ReadInteger(kMidiOutDeviceIndex, kNoDevice);
    // A number beyond its range is held at the nearest end; what is no number is the default.
    const auto readRange = [&store](const char* key, int low, int high, int fallback) {
        // Held within the range as a long and only then narrowed to int, so a huge number can't
        // wrap around. A stored 20000 undo steps becomes 10000, and 8 megabytes becomes 16.
        const long value = store.ReadLong(key, fallback);
        return int(value < low ? low : value > high ? high : value);
    };
    m_iUndoHistorySteps = readRange(kUndoHistorySteps, 0, 10000, 500);
    m_iUndoHistoryMegabytes = readRange(kUndoHistoryMegabytes, 16, 4096, 256);
    m_bRecoveryCopies = store.ReadInteger(kRecoveryCopies, 1) != 0;
    // A hand-edited zoom that is no step counts as none chosen.
    m_iZoom = store.ReadInteger(kZoom, 0);
    if (!IsZoomStep(m_iZoom)) m_iZoom = 0;
    store.Close();
    // The cached devices are not read from the store: each Create starts them empty, with index
    // -1.
    SetName(m_szCacheMidiInDeviceName, "");
    m_iCacheMidiInDeviceIndex = -1;
    SetName(m_szCacheMidiOutDeviceName, "");
    m_iCacheMidiOutDeviceIndex = -1;
    return true;
}

void CT2840PreferencesData::Destroy() {
    // Clearing the pointer makes a second Destroy harmless, and later setters then skip the write.
    // The destructor relies on this when Destroy was already called.
    delete m_pStore;
    m_pStore = nullptr;
}

void CT2840PreferencesData::WriteInteger(const char* key, int value) {
    // Without a store, or when it can't be opened, nothing is written. The caller has already set
    // its field, so the new value still holds for this run.
    if (!m_pStore || !m_pStore->Open(kApplicationId)) return;
    m_pStore->WriteInteger(key, value);
    CloseStore();
}

void CT2840PreferencesData::WriteString(const char* key, const char* value) {
    if (!m_pStore || !m_pStore->Open(kApplicationId)) return;
    // Null is stored as empty text, matching what SetName puts in the field.
    m_pStore->WriteString(key, value ? value : "");
    CloseStore();
}

void CT2840PreferencesData::CloseStore() {
    // Closed before the error is asked for, so a failure that arises in closing is seen too.
    m_pStore->Close();
    if (m_pStore->GetWriteError().empty()) return;
    // A later write that succeeds leaves this mark standing until TakeWriteFailure collects it; a
    // later failure replaces the reason.
    m_bWriteFailed = true;
    m_sWriteError = m_pStore->GetWriteError();
}

// Reading clears the mark, so each noted failure is reported once. The reason may be null, and it
// is left untouched when nothing failed.
bool CT2840PreferencesData::TakeWriteFailure(std::string* reason) {
    const bool failed = m_bWriteFailed;
    if (failed && reason) *reason = m_sWriteError;
    m_bWriteFailed = false;
    m_sWriteError.clear();
    return failed;
}

std::string CT2840PreferencesData::GetStorePath() {
    return CHfcPreferences::GetStorePath();
}

void CT2840PreferencesData::SetWindowX(int x) {
    m_iWindowX = x;
    WriteInteger(kMainWindowX, x);
}

void CT2840PreferencesData::SetWindowY(int y) {
    m_iWindowY = y;
    WriteInteger(kMainWindowY, y);
}

void CT2840PreferencesData::SetZoom(int percent) {
    // A percentage that is no step changes neither the field nor the store, so the former zoom
    // stays.
    if (!IsZoomStep(percent)) return;
    m_iZoom = percent;
    WriteInteger(kZoom, percent);
}

void CT2840PreferencesData::SetAutoDetect(bool autoDetect) {
    m_bAutoDetect = autoDetect;
    WriteInteger(kMidiDeviceAutoDetect, autoDetect ? 1 : 0);
}

void CT2840PreferencesData::SetMidiInDeviceName(const char* name) {
    SetName(m_szMidiInDeviceName, name);
    // The store gets the whole name while the field may hold a cut one; the next Create cuts it
    // again in the same way.
    WriteString(kMidiInDeviceName, name);
}

void CT2840PreferencesData::SetMidiInDeviceIndex(int index) {
    m_iMidiInDeviceIndex = index;
    WriteInteger(kMidiInDeviceIndex, index);
}

void CT2840PreferencesData::SetMidiOutDeviceName(const char* name) {
    SetName(m_szMidiOutDeviceName, name);
    WriteString(kMidiOutDeviceName, name);
}

void CT2840PreferencesData::SetMidiOutDeviceIndex(int index) {
    m_iMidiOutDeviceIndex = index;
    WriteInteger(kMidiOutDeviceIndex, index);
}

void CT2840PreferencesData::SetUseDirectAccess(bool useDirectAccess) {
    m_bUseDirectAccess = useDirectAccess;
    WriteInteger(kUseDirectAccess, useDirectAccess ? 1 : 0);
}

void CT2840PreferencesData::SetWarnBeforeTransmit(bool warn) {
    m_bWarnBeforeTransmit = warn;
    WriteInteger(kWarnBeforeTransmit, warn ? 1 : 0);
}

void CT2840PreferencesData::SetWarnBeforeTransmitMacOSX7(bool warn) {
    m_bWarnBeforeTransmitMacOSX7 = warn;
    WriteInteger(kWarnBeforeTransmitMacOSX7, warn ? 1 : 0);
}

void CT2840PreferencesData::SetAudioBufferSize(int size) {
    // The same test as in Create, so a size written here is accepted when it is read back.
    if (!IsAudioBufferSize(size)) return;
    m_iAudioBufferSize = size;
    WriteInteger(kAudioBufferSize, size);
}

void CT2840PreferencesData::SetCacheMidiInDeviceName(const char* name) {
    // Changes memory only. The chosen device's stored name is left alone.
    SetName(m_szCacheMidiInDeviceName, name);
}

void CT2840PreferencesData::SetCacheMidiOutDeviceName(const char* name) {
    SetName(m_szCacheMidiOutDeviceName, name);
}
