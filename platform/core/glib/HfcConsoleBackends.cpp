#include <memory>
#include <string>

#include "platform/audio/HfcAudioOutput.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcUtil.h"
#include "platform/core/glib/HfcGlibEventLoop.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/midi/alsa/HfcAlsaMidi.h"
#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcMenuBackend.h"
#include "platform/ui/HfcRecentFilesBackend.h"
#include "platform/ui/HfcWindowBackend.h"
#include "platform/ui/headless/HfcHeadlessClipboard.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#if ZQ7_HAVE_FFMPEG
#include "platform/media/module/HfcModuleMovieAudio.h"
#endif

void HfcInstallConsoleBackends() {
    auto loop = std::make_unique<CHfcGlibEventLoop>();
    if (loop->Create())
        CHfcBackend<CHfcEventLoop>::Install(std::move(loop));
    else
        HfcInstallHeadlessEventLoop();
    // Without a sequencer its clients can't be made, and MIDI lists no ports.
    CHfcBackend<CHfcMidiDriver>::Install(std::make_unique<CHfcAlsaMidi>());
    // No sound: a program without a display plays nothing.
    HfcSetAudioOutputFactory(&CHfcNullAudioOutput::Create, nullptr);
    // The program's own clipboard, in the process; dialogs in memory; no window and no menu.
    CHfcBackend<CHfcClipboardBackend>::Install(std::make_unique<CHfcHeadlessClipboard>());
    CHfcBackend<CHfcWindowBackend>::Install(nullptr);
    CHfcBackend<CHfcDialogBackend>::Install(std::make_unique<CHfcHeadlessDialogBackend>());
    CHfcBackend<CHfcMenuBackend>::Install(nullptr);
    // A program without a display notes no recent file.
    CHfcBackend<CHfcRecentFilesBackend>::Install(nullptr);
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
}
