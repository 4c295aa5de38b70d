#include "platform/audio/HfcAudioOutput.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/midi/virtual/HfcVirtualMidi.h"
#include "platform/ui/headless/HfcHeadlessClipboard.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "platform/ui/headless/HfcHeadlessRecentFiles.h"
#include "platform/ui/headless/HfcHeadlessWindowBackend.h"

void HfcInstallHeadlessBackends() {
    HfcInstallHeadlessEventLoop();
    // A wire with no endpoints until a test adds them.
    CHfcBackend<CHfcMidiDriver>::Install(std::make_unique<CHfcVirtualMidi>());
    HfcSetAudioOutputFactory(&CHfcNullAudioOutput::Create, nullptr);
    CHfcBackend<CHfcClipboardBackend>::Install(std::make_unique<CHfcHeadlessClipboard>());
    CHfcBackend<CHfcDialogBackend>::Install(std::make_unique<CHfcHeadlessDialogBackend>());
    CHfcBackend<CHfcMenuBackend>::Install(std::make_unique<CHfcHeadlessMenuBackend>());
    // No movie import: a test that wants one installs the scripted CHfcHeadlessMovieAudio, or a
    // real decoder.
    CHfcBackend<CHfcMovieAudio>::Install(nullptr);
    CHfcBackend<CHfcWindowBackend>::Install(std::make_unique<CHfcHeadlessWindowBackend>());
    CHfcBackend<CHfcRecentFilesBackend>::Install(std::make_unique<CHfcHeadlessRecentFiles>());
}
