// Real X input on a framework window whose tick is a minute away: what a press and a release
// change is on the screen all the same, drawn and shown once the toolkit's events have been
// handled, before the loop waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/controls/EfControlButton.h"
#include "tests/support/BmpTestUtil.h"
#include "tests/support/GtkFrameworkWindowTest.h"
#include "tests/support/XwdImage.h"

namespace {

constexpr uint32_t kBack = 0x203040, kReleased = 0x20C020, kPressed = 0xC02020;

class GtkInputPassTest : public GtkFrameworkWindowTest {
protected:
    void SetUp() override {
        StartToolkit();
        if (IsSkipped() || HasFatalFailure()) return;
        m_mHost.m_iTimerInterval = 60000;
        MakeTestBmp(m_mBackground, 200, 100, {0xFF000000 | kBack});
        std::vector<uint32_t> frames(20 * 20, 0xFF000000 | kReleased);
        frames.resize(20 * 40, 0xFF000000 | kPressed);
        MakeTestBmp(m_mStrip, 20, 40, frames);
        OpenWindow("Input", 200, 100, &m_mPage, &m_mBackground, [this] {
            tagEfControlButtonParam button{};
            button.iX = button.iBackX = 50;
            button.iY = button.iBackY = 30;
            button.pBitmap = &m_mStrip;
            button.iStates = 1;
            int next = 0;
            return m_mPage.CreateControls<CEfControlButton>(&button, nullptr, 1, next, nullptr, 1);
        });
    }
    void TearDown() override { StopToolkit(); }

    // Whether the screen shows the colour in the button's middle within two seconds, far short of
    // the tick.
    bool ScreenShows(uint32_t colour) {
        tagHfcRect content;
        m_pWindow->GetWindowRect(&content);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            XwdImage image;
            if (image.CaptureRoot() && image.Rgb(content.left + 60, content.top + 40) == colour) return true;
            WaitFor([] { return false; }, 20);
        }
        return false;
    }

    CEfWindowLayer m_mPage;
    CHfcBmp m_mBackground, m_mStrip;
};

TEST_F(GtkInputPassTest, APressAndAReleaseAreOnTheScreenWithoutATick) {
    ASSERT_TRUE(ScreenShows(kReleased));
    Input("mousemove --sync " + At(60, 40) + " mousedown 1");
    ASSERT_TRUE(InputDone());
    EXPECT_TRUE(ScreenShows(kPressed));
    Input("mouseup 1");
    ASSERT_TRUE(InputDone());
    EXPECT_TRUE(ScreenShows(kReleased));
}

}  // namespace
