#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"

void HfcInstallHeadlessBackends() {
    HfcInstallHeadlessEventLoop();
    // Each further service installs its headless twin here (window system, dialogs, clipboard,
    // MIDI, audio output, movie import).
}
