#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/EfModalDialog.h"
#include "platform/core/HfcFourCC.h"

// The settings dialog: the MIDI ports to use (or automatic detection), the warning before whole
// transmissions and direct access. It reads the preferences when it opens and writes them only on
// OK; Cancel and the close box change nothing. The port lists are those present when it opened,
// and OK stores the port the user saw and chose, even if the system's list changed meanwhile.
class CT2840PreferencesDialog : public CEfModalDialog {
public:
    enum {
        kItemMidiIn = 8000,
        kItemMidiOut = 8001,
        kItemWarnBeforeTransmit = 8002,
        kItemUseDirectAccess = 8003,
        kItemOk = 8004,
        kItemCancel = 8005,
        kItemAutoDetect = 8006,
    };
    static constexpr uint32_t kSignature = HfcFourCC("T284");
    // What Execute answers: OK, the settings stored; Cancel.
    enum { kResultStored = 1, kResultCanceled = -1 };

    CT2840PreferencesDialog() = default;
    ~CT2840PreferencesDialog() override = default;

    void OnInitialize(void* userData) override;
    void OnEvent(unsigned int command, int, void* userData) override;
    const char* MacGetNibName() override { return "main"; }
    const char* GetDialogName() override { return "Preferences"; }

    // The positions selected when the dialog opened, and of the "(Not Connected)" entries (-1 for
    // none), for the input and the output menu.
    int GetMidiInSelection() const { return m_mIn.selection; }
    int GetMidiOutSelection() const { return m_mOut.selection; }
    int GetMidiInMissingEntry() const { return m_mIn.missing; }
    int GetMidiOutMissingEntry() const { return m_mOut.missing; }

private:
    struct tagPortMenu {
        int item = 0;
        int32_t selection = -1;
        int32_t missing = -1;
        int32_t count = 0;
        std::vector<std::string> names;  // the ports as listed, position - 1
    };
    void FillPortMenu(tagPortMenu& menu, bool input);
    void StorePort(const tagPortMenu& menu, bool input);
    void StoreAndExit();
    void EnablePortMenus(bool enable);

    tagPortMenu m_mIn;
    tagPortMenu m_mOut;
};
