#include "framework/core/EfApplication.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/HfcBackends.h"
#include "platform/ui/headless/HfcHeadlessWindowBackend.h"

namespace {

// A display wherever a test puts it, as the second monitor of a desk may lie.
class CPlacedDisplay : public CHfcHeadlessWindowBackend {
public:
    explicit CPlacedDisplay(tagHfcRect rect) : m_mRect(rect) {}
    bool GetDesktopRect(tagHfcRect* rect) override {
        *rect = m_mRect;
        return true;
    }
    tagHfcRect m_mRect;
};

class CenterTest : public ::testing::Test {
protected:
    void TearDown() override { CHfcBackend<CHfcWindowBackend>::Install(nullptr); }
};

TEST_F(CenterTest, AWindowIsCentredOnTheMainDisplayAndKeptOnIt) {
    const struct {
        tagHfcRect display;
        int width, height, x, y;
    } kCases[] = {
        {{0, 0, 1440, 900}, 300, 300, 570, 300},
        {{0, 0, 1441, 901}, 301, 301, 570, 300},       // divisions truncate
        {{0, 0, 310, 330}, 300, 300, 5, 8},            // no lower than the bottom less the menu bar
        {{0, 0, 200, 150}, 300, 300, 0, 0},            // larger than the display: its top-left corner
        {{0, 27, 1920, 1080}, 300, 300, 810, 403},     // below a panel at the top
        {{1920, 0, 3200, 1024}, 300, 300, 2410, 362},  // a display right of another
        {{-1280, 0, 0, 1024}, 300, 300, -790, 362},    // and one left of it
    };
    for (const auto& c : kCases) {
        CHfcBackend<CHfcWindowBackend>::Install(std::make_unique<CPlacedDisplay>(c.display));
        tagHfcRect bounds{};
        EXPECT_TRUE(GetDesktopRect(&bounds));
        EXPECT_EQ(bounds.right, c.display.right);
        int x = -1, y = -1;
        GetCenter(c.width, c.height, &x, &y);
        EXPECT_EQ(x, c.x) << c.display.left << "," << c.display.top << " " << c.display.right;
        EXPECT_EQ(y, c.y) << c.display.left << "," << c.display.top << " " << c.display.bottom;
    }
}

TEST_F(CenterTest, WithoutAWindowSystemTheCornerIsTheOrigin) {
    CHfcBackend<CHfcWindowBackend>::Install(nullptr);
    tagHfcRect bounds{1, 2, 3, 4};
    EXPECT_FALSE(GetDesktopRect(&bounds));
    EXPECT_EQ(bounds.right, 0);
    EXPECT_FALSE(GetDesktopRect(nullptr));
    int x = -1, y = -1;
    GetCenter(300, 300, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
