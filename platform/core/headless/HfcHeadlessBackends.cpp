#include "platform/audio/HfcAudioOutput.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/midi/virtual/HfcVirtualMidi.h"
#include "platform/ui/headless/HfcHeadlessClipboard.h"

void HfcInstallHeadlessBackends() {
    HfcInstallHeadlessEventLoop();
    // A wire with no endpoints until a test adds them.
    CHfcBackend<CHfcMidiDriver>::Install(std::make_unique<CHfcVirtualMidi>());
    HfcSetAudioOutputFactory(&CHfcNullAudioOutput::Create, nullptr);
    CHfcBackend<CHfcClipboardBackend>::Install(std::make_unique<CHfcHeadlessClipboard>());
    // Each further service installs its headless twin here (window system, dialogs, clipboard,
    // MIDI, audio output, movie import).
}
