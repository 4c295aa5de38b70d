#include <memory>

#include "platform/audio/HfcAudioOutput.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/audio/portaudio/HfcPortAudioOutput.h"
#include "platform/core/HfcBackends.h"
#include "platform/ui/gtk/HfcGtkClipboard.h"
#include "platform/ui/gtk/HfcGtkDialogBackend.h"
#include "platform/ui/gtk/HfcGtkMenuBackend.h"
#include "platform/ui/gtk/HfcGtkRecentFiles.h"
#include "platform/ui/gtk/HfcGtkWindowBackend.h"
#include "platform/ui/headless/HfcHeadlessRecentFiles.h"

void HfcInstallRealBackends() {
    // First, while the process has no other thread to read the environment meanwhile.
    CHfcPortAudioOutput::PrepareEnvironment();
    // The services that need no display first: the event loop, MIDI, the sound output, the movie
    // import. A service whose real backend does not start has its headless twin.
    HfcInstallConsoleBackends();
    // The engine opens the output itself and falls back to the null sink without a device.
    HfcSetAudioOutputFactory(&CHfcPortAudioOutput::Create, &CHfcNullAudioOutput::Create);
    // The display's clipboard; without a display the program's own, in the process.
    auto clipboard = std::make_unique<CHfcGtkClipboard>();
    if (clipboard->Create()) CHfcBackend<CHfcClipboardBackend>::Install(std::move(clipboard));
    // No display, no window: the program says so and ends.
    auto windows = std::make_unique<CHfcGtkWindowBackend>();
    CHfcBackend<CHfcWindowBackend>::Install(windows->Create() ? std::move(windows) : nullptr);
    // Without a display no dialog is shown at all: a stand-in that answered for the user could
    // confirm what nobody saw.
    auto dialogs = std::make_unique<CHfcGtkDialogBackend>();
    CHfcBackend<CHfcDialogBackend>::Install(dialogs->Create() ? std::move(dialogs) : nullptr);
    // Nor any menu: a menu bar loads its items but shows nothing, and a pop-up answers no choice.
    auto menus = std::make_unique<CHfcGtkMenuBackend>();
    CHfcBackend<CHfcMenuBackend>::Install(menus->Create() ? std::move(menus) : nullptr);
    // The desktop's list of recent files; without a display, one the process keeps to itself.
    auto recent = std::make_unique<CHfcGtkRecentFiles>();
    if (recent->Create())
        CHfcBackend<CHfcRecentFilesBackend>::Install(std::move(recent));
    else
        CHfcBackend<CHfcRecentFilesBackend>::Install(std::make_unique<CHfcHeadlessRecentFiles>());
}
