/*
 * Moves the settings between the host's preferences data and the dialog's items. OnInitialize sets
 * the check boxes and fills both port menus, keeping for each the names listed and the position
 * selected. OnEvent routes the commands, and on OK StoreAndExit reads the items back, with
 * StorePort turning a menu position into a name and an index from those kept names. Position 0
 * means no port, so port i sits at position i + 1 in both directions.
 */
#include "app/screens/T2840PreferencesDialog.h"

#include <cstdio>
#include <cstring>

#include "app/core/T2840HostState.h"
#include "app/core/T2840PreferencesData.h"
#include "app/midi/T2840MidiManager.h"
#include "platform/core/HfcFourCC.h"
#include "platform/midi/HfcMidi.h"

namespace {

constexpr int kNameSize = CT2840PreferencesData::kNameSize;

// Null when there is no host state. OnInitialize and StoreAndExit test this before they call the
// helpers that use the result directly.
CT2840PreferencesData* Preferences() {
    CT2840HostState* host = GetT2840HostState();
    return host ? host->GetPreferencesData() : nullptr;
}

CHfcMidi* Midi() {
    CT2840MidiManager* manager = GetT2840MidiManager();
    return manager ? manager->GetMidi() : nullptr;
}

}  // namespace

void CT2840PreferencesDialog::OnInitialize(void*) {
    CT2840PreferencesData* preferences = Preferences();
    if (!preferences) return;
    SetItemCheck(kSignature, kItemWarnBeforeTransmit, preferences->GetWarnBeforeTransmit());
    SetItemCheck(kSignature, kItemUseDirectAccess, preferences->GetUseDirectAccess());
    // A fresh record drops the names of an earlier opening and puts selection back to -1, which
    // FillPortMenu reads as "nothing matched yet".
    m_mIn = tagPortMenu{};
    m_mIn.item = kItemMidiIn;
    m_mOut = tagPortMenu{};
    m_mOut.item = kItemMidiOut;
    FillPortMenu(m_mIn, true);
    FillPortMenu(m_mOut, false);
    const bool autoDetect = preferences->GetAutoDetect();
    EnablePortMenus(!autoDetect);
    SetItemCheck(kSignature, kItemAutoDetect, autoDetect);
    if (!autoDetect) SetFocus(kSignature, kItemMidiIn);
}

// Needs existing preferences, which the caller has checked. Without a MIDI object the count is 0,
// and the menu holds only the fixed entry and perhaps the missing port.
void CT2840PreferencesDialog::FillPortMenu(tagPortMenu& menu, bool input) {
    CT2840PreferencesData* preferences = Preferences();
    CHfcMidi* midi = Midi();
    const char* stored = input ? preferences->GetMidiInDeviceName() : preferences->GetMidiOutDeviceName();
    const int storedIndex =
        input ? preferences->GetMidiInDeviceIndex() : preferences->GetMidiOutDeviceIndex();
    // With no stored name the first entry is chosen now; the loop then matches nothing, and the
    // test for -1 below adds no missing entry.
    if (!stored[0]) menu.selection = 0;
    menu.count = midi ? (input ? midi->GetNumMidiInDevices() : midi->GetNumMidiOutDevices()) : 0;
    ClearComboItem(kSignature, menu.item);
    AddComboItem(kSignature, menu.item, input ? "Not use MIDI In port" : "Not use MIDI Out port");
    bool found = false;
    for (int i = 0; i < menu.count; ++i) {
        char name[kNameSize] = "";
        if (input) {
            midi->GetMidiInDeviceName(i, name, kNameSize);
        } else {
            midi->GetMidiOutDeviceName(i, name, kNameSize);
        }
        AddComboItem(kSignature, menu.item, name);
        menu.names.push_back(name);
        // Among ports of the stored name the one at the stored index wins, else the first.
        if (stored[0] && std::strncmp(name, stored, kNameSize) == 0) {
            // With ports A, B, A and A stored at index 2, i = 0 gives position 1, then i = 2
            // replaces it with position 3.
            if (!found || i == storedIndex) menu.selection = i + 1;
            found = true;
        }
    }
    // Still -1 means the stored name is not among the ports. With two ports listed the extra entry
    // takes position 3, and it is left out of names so that StorePort can tell it from a real
    // port.
    if (menu.selection == -1) {
        char missing[kNameSize + 32];
        std::snprintf(missing, sizeof missing, "%s (Not Connected)", stored);
        AddComboItem(kSignature, menu.item, missing);
        menu.selection = menu.missing = menu.count + 1;
    }
    SetComboSelected(kSignature, menu.item, menu.selection);
}

void CT2840PreferencesDialog::EnablePortMenus(bool enable) {
    SetItemEnable(kSignature, kItemMidiIn, enable);
    SetItemEnable(kSignature, kItemMidiOut, enable);
}

void CT2840PreferencesDialog::StorePort(const tagPortMenu& menu, bool input) {
    CT2840PreferencesData* preferences = Preferences();
    // Position 2 stores names[1] with index 1; position 0 stores an empty name with kNoDevice.
    // When there is no missing entry, menu.missing is -1 and matches no real position.
    const int position = GetComboSelected(kSignature, menu.item);
    const char* name = nullptr;
    int index = CT2840PreferencesData::kNoDevice;
    if (position == 0) {
        name = "";
    } else if (position == menu.missing || position < 0 || position > int(menu.names.size())) {
        return;  // the stored port stays, though it is absent now
    } else {
        // The name the user saw, not the name at that place now: the ports may have changed.
        name = menu.names[size_t(position - 1)].c_str();
        index = position - 1;
    }
    if (input) {
        preferences->SetMidiInDeviceName(name);
        preferences->SetMidiInDeviceIndex(index);
    } else {
        preferences->SetMidiOutDeviceName(name);
        preferences->SetMidiOutDeviceIndex(index);
    }
}

void CT2840PreferencesDialog::StoreAndExit() {
    if (CT2840PreferencesData* preferences = Preferences()) {
        preferences->SetWarnBeforeTransmit(GetItemCheck(kSignature, kItemWarnBeforeTransmit));
        preferences->SetUseDirectAccess(GetItemCheck(kSignature, kItemUseDirectAccess));
        // The ports are stored even when automatic detection is on and their menus are disabled.
        preferences->SetAutoDetect(GetItemCheck(kSignature, kItemAutoDetect));
        StorePort(m_mIn, true);
        StorePort(m_mOut, false);
    }
    Exit(kResultStored);
}

void CT2840PreferencesDialog::OnEvent(unsigned int command, int, void*) {
    if (command == kItemOk || command == HfcFourCC("ok  ")) {
        StoreAndExit();
    } else if (command == kItemCancel || command == CHfcDialogWindow::kCommandCancel) {
        Exit(kResultCanceled);
    } else if (command == kItemAutoDetect || command == HfcFourCC("Zatd")) {
        // Only the menus' enabling follows the box here; the preference itself waits for
        // StoreAndExit.
        EnablePortMenus(!GetItemCheck(kSignature, kItemAutoDetect));
    }
}
