#include <memory>
#include <string>

#include "platform/audio/HfcAudioOutput.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/audio/portaudio/HfcPortAudioOutput.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcUtil.h"
#include "platform/core/glib/HfcGlibEventLoop.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/midi/alsa/HfcAlsaMidi.h"
#include "platform/ui/gtk/HfcGtkClipboard.h"
#include "platform/ui/gtk/HfcGtkDialogBackend.h"
#include "platform/ui/gtk/HfcGtkMenuBackend.h"
#include "platform/ui/gtk/HfcGtkWindowBackend.h"
#include "platform/ui/headless/HfcHeadlessClipboard.h"
#if ZQ7_HAVE_FFMPEG
#include "platform/media/module/HfcModuleMovieAudio.h"
#endif

void HfcInstallRealBackends() {
    // First, while the process has no other thread to read the environment meanwhile.
    CHfcPortAudioOutput::PrepareEnvironment();
    auto loop = std::make_unique<CHfcGlibEventLoop>();
    if (loop->Create())
        CHfcBackend<CHfcEventLoop>::Install(std::move(loop));
    else
        HfcInstallHeadlessEventLoop();
    // Without a sequencer its clients can't be made, and MIDI lists no ports.
    CHfcBackend<CHfcMidiDriver>::Install(std::make_unique<CHfcAlsaMidi>());
    // The engine opens the output itself and falls back to the null sink without a device.
    HfcSetAudioOutputFactory(&CHfcPortAudioOutput::Create, &CHfcNullAudioOutput::Create);
    // The display's clipboard; without a display the program's own, in the process.
    auto clipboard = std::make_unique<CHfcGtkClipboard>();
    if (clipboard->Create())
        CHfcBackend<CHfcClipboardBackend>::Install(std::move(clipboard));
    else
        CHfcBackend<CHfcClipboardBackend>::Install(std::make_unique<CHfcHeadlessClipboard>());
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
    // MP3 and M4A import, when the build has it and its module is there; without it the program
    // has no movie import. The module is loaded by the first import, not here.
#if ZQ7_HAVE_FFMPEG
    const std::string module = CHfcModuleMovieAudio::FindModule();
    HfcDebugPrintf("movie import module: %s", module.empty() ? "none found" : module.c_str());
    CHfcBackend<CHfcMovieAudio>::Install(module.empty() ? nullptr
                                                        : std::make_unique<CHfcModuleMovieAudio>(module));
#else
    CHfcBackend<CHfcMovieAudio>::Install(nullptr);
#endif
    // Each further service installs its real backend here, falling back to its headless twin when
    // the real one does not start (no sequencer: no MIDI ports; no audio device: the null sink).
}
