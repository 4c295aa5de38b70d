// The main container's pages in the running editor: the tabs make the Program Memory and Global
// pages once and keep them, each shows its own picture at once, and the Edit commands reach the
// page shown.
#include "app/screens/T2840MainContainer.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/screens/T2840ExtCtrlContainer.h"
#include "app/screens/T2840ExtCtrlParamLayout.h"
#include "app/screens/T2840ExtCtrlSliderLayer.h"
#include "app/screens/T2840ExtCtrlSwitchLayer.h"
#include "app/screens/T2840ExtCtrlXyPadLayer.h"
#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840GlobalExtCtrlLayer.h"
#include "app/screens/T2840GlobalExtCtrlLayout.h"
#include "app/screens/T2840GlobalGlobalLayer.h"
#include "app/screens/T2840GlobalGlobalLayout.h"
#include "app/screens/T2840GlobalLayer.h"
#include "app/screens/T2840GlobalLayout.h"
#include "app/screens/T2840ProgramMemoryLayer.h"
#include "app/screens/T2840ProgramMemoryLayout.h"
#include "platform/ui/HfcClipboard.h"
#include "tests/app/screens/EditorTest.h"

namespace {

class MainContainerPagesTest : public EditorTest {
protected:
    // Clicks a control of a layer in the window, and lets the event that follows the click run.
    void ClickIn(CEfWindowLayer* layer, const char* name) {
        CEfControl* control = layer ? layer->EfGetControlByName(name) : nullptr;
        ASSERT_NE(control, nullptr) << name;
        const tagHfcRect& r = control->GetHfcControl()->GetRect();
        Advance(1000);
        m_pScreen->Click(Win(), layer->GetRect().left + (r.left + r.right) / 2,
                         layer->GetRect().top + (r.top + r.bottom) / 2, 1, 0);
        Advance(0);
    }
    // Whether the window shows the layer's own background at a point of the layer.
    bool ShowsBackground(CEfWindowLayer* layer, const char* picture, int x, int y) {
        return Pixel(layer->GetRect().left + x, layer->GetRect().top + y) ==
               GetBitmap(picture)->GetPixel(x, y);
    }
};

TEST_F(MainContainerPagesTest, TheTabsMakeTheProgramMemoryAndGlobalPagesOnceAndShowThemAtOnce) {
    Click("PageProgMemory");
    auto* memories = dynamic_cast<CT2840ProgramMemoryLayer*>(Container()->GetPage(1));
    ASSERT_NE(memories, nullptr);
    EXPECT_EQ(memories->GetRect(), (tagHfcRect{0, 87, 700, 526}));
    EXPECT_TRUE(ShowsBackground(memories, "BG_ProgramMemoryEdit", 690, 430));

    Click("PageGlobal");
    auto* global = dynamic_cast<CT2840GlobalContainer*>(Container()->GetPage(2));
    ASSERT_NE(global, nullptr);
    ASSERT_NE(global->GetStrip(), nullptr);
    ASSERT_NE(global->GetExtCtrlContainer(), nullptr);
    CT2840GlobalExtCtrlLayer* selector = global->GetExtCtrlContainer()->GetSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(ShowsBackground(global->GetStrip(), "BG_GlobalEditCommon", 690, 40));
    EXPECT_TRUE(ShowsBackground(selector, "BG_ExtCtrlEdit", 350, 350));

    // The settings tab: the new sub-page is on the screen before the next tick.
    ClickIn(global->GetStrip(), "PageGlblGlobal");
    CT2840GlobalGlobalLayer* settings = global->GetGlobalGlobalLayer();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(ShowsBackground(settings, "BG_GlobalEdit", 350, 350));

    Click("PageProgMemory");
    EXPECT_EQ(Container()->GetPage(1), memories);
    Click("PageGlobal");
    EXPECT_EQ(Container()->GetPage(2), global);
    EXPECT_EQ(global->GetGlobalGlobalLayer(), settings);
}

// The pictures' generator paints each background from the layout's rectangles: every control stands
// where the layout puts it, at the size of its pictures and font.
TEST_F(MainContainerPagesTest, EveryControlStandsWhereItsPageWasPaintedForIt) {
    Click("PageProgMemory");
    Click("PageGlobal");
    auto* global = dynamic_cast<CT2840GlobalContainer*>(Container()->GetPage(2));
    ASSERT_NE(global, nullptr);
    CT2840ExtCtrlContainer* controllers = global->GetExtCtrlContainer();
    ASSERT_NE(controllers, nullptr);
    for (int controller : {4, 14, 16}) Host()->SetCurrentExtCtrlController(controller);
    ClickIn(global->GetStrip(), "PageGlblGlobal");
    const T2840FrameSize frameSize = [](const char* name, int frames, int* width, int* height) {
        CHfcBmp* bitmap = GetBitmap(name);
        if (!bitmap || frames < 1) return false;
        *width = bitmap->GetWidth();
        *height = bitmap->GetHeight() / frames;
        return true;
    };
    const struct {
        const char* what;
        CEfWindowLayer* page;
        std::vector<tagT2840LaidControl> laid;
    } pages[] = {
        {"memories", Container()->GetPage(1), T2840LayProgramMemory(frameSize)},
        {"strip", global->GetStrip(), T2840LayGlobalStrip(frameSize)},
        {"settings", global->GetGlobalGlobalLayer(), T2840LaySettings(frameSize)},
        {"selector", controllers->GetSelector(), T2840LaySelector(frameSize)},
        {"switch", controllers->GetSwitchLayer(), T2840LaySwitchLayer(frameSize)},
        {"slider", controllers->GetSliderLayer(), T2840LaySliderLayer(frameSize)},
        {"XY pad", controllers->GetXyPadLayer(), T2840LayXyPadLayer(frameSize)},
    };
    for (const auto& page : pages) {
        ASSERT_NE(page.page, nullptr) << page.what;
        EXPECT_EQ(int(page.laid.size()), page.page->EfGetControlCount()) << page.what;
        for (const tagT2840LaidControl& laid : page.laid) {
            CEfControl* control = page.page->EfGetControlByName(laid.pszName);
            ASSERT_NE(control, nullptr) << page.what << " " << laid.pszName;
            EXPECT_EQ(control->GetHfcControl()->GetRect(), laid.mRect) << page.what << " " << laid.pszName;
        }
        // No control lies over another: a label redraws its whole rectangle, so one reaching under
        // a field would wipe part of it.
        for (size_t a = 0; a < page.laid.size(); ++a)
            for (size_t b = a + 1; b < page.laid.size(); ++b) {
                const tagHfcRect &p = page.laid[a].mRect, &q = page.laid[b].mRect;
                EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)
                    << page.what << ": " << page.laid[a].pszName << " over " << page.laid[b].pszName;
            }
    }
    EXPECT_EQ(T2840LayParamLayers(frameSize).size(),
              pages[4].laid.size() + pages[5].laid.size() + pages[6].laid.size());
}

// A control that takes its background from another point of its picture finds there what lies
// under it, so that erasing it shows no seam.
TEST_F(MainContainerPagesTest, AControlsBackgroundPointHoldsWhatLiesUnderIt) {
    struct Moved {
        const char* picture;
        int x, y, backX, backY, width, height;
    };
    // The pop-up is its text, a gap and its button; the number its field, a gap and two buttons.
    const int button = GetBitmap("ButtonDownSmall")->GetWidth();
    std::vector<Moved> moved;
    for (const auto& r : g_amSettingsPopups)
        if (r.iBackX != r.iX || r.iBackY != r.iY)
            moved.push_back(
                {"BG_GlobalEdit", r.iX, r.iY, r.iBackX, r.iBackY, r.iTextWidth + 3 + button, r.iHeight});
    for (const auto& r : g_amXyPadCaptions)
        if (r.iBackX != r.iX || r.iBackY != r.iY)
            moved.push_back({"BG_ExtCtrlParamEdit", r.iX, r.iY, r.iBackX, r.iBackY, r.iWidth, r.iHeight});
    for (const auto& r : g_amXyPadValues)
        if (r.iBackX != r.iX || r.iBackY != r.iY)
            moved.push_back({"BG_ExtCtrlParamEdit", r.iX, r.iY, r.iBackX, r.iBackY,
                             r.iValueWidth + 3 + 2 * button, r.iValueHeight});
    ASSERT_EQ(moved.size(), 4u);  // the clock, the XY pad's two column heads, the third pad's channel
    for (const Moved& m : moved) {
        CHfcBmp* picture = GetBitmap(m.picture);
        ASSERT_NE(picture, nullptr) << m.picture;
        int differing = 0;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (picture->GetPixel(m.x + x, m.y + y) != picture->GetPixel(m.backX + x, m.backY + y))
                    ++differing;
        EXPECT_EQ(differing, 0) << m.picture << " at " << m.x << ", " << m.y;
    }
}

TEST_F(MainContainerPagesTest, TheEditCommandsReachThePageShown) {
    CHfcClipboard clipboard;
    const uint32_t memory = uint32_t(GetClipboardType("ProgramMemory"));
    const uint32_t controller = uint32_t(GetClipboardType("ExtCtrlData"));
    Click("PageProgMemory");
    clipboard.Empty();
    Host()->OnMenuEditCopy();
    EXPECT_TRUE(clipboard.IsFormatAvailable(memory));
    EXPECT_FALSE(clipboard.IsFormatAvailable(controller));

    Click("PageGlobal");
    clipboard.Empty();
    Host()->OnMenuEditCopy();
    EXPECT_TRUE(clipboard.IsFormatAvailable(controller));
    EXPECT_FALSE(clipboard.IsFormatAvailable(memory));
}

}  // namespace
