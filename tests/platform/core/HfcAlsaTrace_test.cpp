/*
 * Opens an unknown ALSA device with tracing off, then on, and expects the captured stderr to stay
 * empty or to start with the trace prefix and name the device.
 */
#include "platform/core/alsa/HfcAlsaTrace.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CapturedStderr.h"
#include "tests/support/TraceSwitch.h"

namespace {

// The library's complaint about a device it doesn't know reaches only the trace.
TEST(HfcAlsaTrace, TheLibrarysErrorsGoToTheTrace) {
    HfcRouteAlsaMessagesToTrace();
    for (const bool traced : {false, true}) {
        const CTestTraceSwitch trace(traced);
        CTestCapturedStderr seen;
        snd_pcm_t* pcm = nullptr;
        EXPECT_LT(snd_pcm_open(&pcm, "zq7_no_such_device", SND_PCM_STREAM_PLAYBACK, 0), 0);
        const std::string text = seen.Text();
        if (traced) {
            // Searching backwards from position 0 can match only at the start, so nothing may
            // precede the prefix.
            EXPECT_EQ(text.rfind("zq7-editor trace: ALSA ", 0), 0u) << text;
            EXPECT_NE(text.find("zq7_no_such_device"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, "");
        }
    }
}

}  // namespace
