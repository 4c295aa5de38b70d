// The About window as the user meets it: opened by the About command, its texts over the picture,
// one window however often it is asked for, and a close box that only hides it.
#include "app/screens/T2840AboutWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/T2840Version.h"
#include "app/screens/T2840AboutLayer.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/core/EfFontManager.h"
#include "framework/core/EfResourceManager.h"
#include "platform/core/HfcFourCC.h"
#include "tests/support/HeadlessWindows.h"

namespace {

// The program started on the headless window system, as far as the About command needs it.
class AboutWindowTest : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        ASSERT_TRUE(m_mApp.InitInstance());
        m_pHost = m_mApp.GetT2840AppHost();
        ASSERT_NE(m_pHost, nullptr);
    }
    void TearDown() override {
        m_mApp.ExitInstance();
        HeadlessWindowsTest::TearDown();
    }

    // The About command as the menu sends it, then one tick of the windows' timer.
    CT2840AboutWindow* ChooseAbout() {
        EXPECT_EQ(m_mApp.OnMacCommand(int(HfcFourCC("abou"))), CHfcAppBase::kHandled);
        Advance(30);
        return m_pHost->GetAboutWindow();
    }
    // The About windows on the screen.
    int AboutWindows() const {
        int count = 0;
        for (CHfcHeadlessWindow* w : m_pScreen->GetWindows())
            count += w->GetTitle() == CT2840AboutWindow::kTitle;
        return count;
    }
    static CEfControlStaticText* Text(CT2840AboutWindow* window, const char* name) {
        return dynamic_cast<CEfControlStaticText*>(window->GetAboutLayer()->EfGetControlByName(name));
    }
    static std::string Words(CEfControlStaticText* text) {
        char buffer[256] = "";
        text->GetText(buffer, sizeof buffer);
        return buffer;
    }
    // A pixel of white text rather than the dark picture.
    static bool IsInk(uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 0x60; }
    // The columns of rows [top, bottom) of the screen that hold ink: first and last, or -1.
    static std::pair<int, int> InkColumns(const CHfcBmp& screen, int top, int bottom) {
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < screen.GetWidth(); ++x)
                if (IsInk(screen.GetPixel(x, y))) {
                    if (first < 0 || x < first) first = x;
                    last = std::max(last, x);
                }
        return {first, last};
    }

    CT2840Application m_mApp;
    CT2840Host* m_pHost = nullptr;
};

TEST_F(AboutWindowTest, TheAboutCommandShowsOneWindowCentredWithItsTitleAndCloseBox) {
    EXPECT_EQ(m_pHost->GetAboutWindow(), nullptr) << "made only when asked for";
    CT2840AboutWindow* window = ChooseAbout();
    ASSERT_NE(window, nullptr);
    CHfcHeadlessWindow* screen = Screen(window);
    EXPECT_EQ(screen->GetTitle(), "About ZQ7+ Editor");
    const tagHfcWindowParam& param = screen->GetParam();
    // 300 x 300 in the middle of the 1440 x 900 display.
    EXPECT_EQ(param.x, 570);
    EXPECT_EQ(param.y, 300);
    EXPECT_EQ(param.width, 300);
    EXPECT_EQ(param.height, 300);
    EXPECT_EQ(param.attributes &
                  (CHfcWindow::kAttrCloseBox | CHfcWindow::kAttrCollapseBox | CHfcWindow::kAttrResizable),
              CHfcWindow::kAttrCloseBox);
    EXPECT_EQ(param.menuBarWidget, nullptr);
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_EQ(m_pScreen->GetActiveWindow(), screen);

    // The close box hides it; the program goes on.
    screen->PressCloseBox();
    Advance(30);
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_FALSE(screen->IsDisposed());
    EXPECT_FALSE(m_pLoop->IsQuitRequested());
    EXPECT_EQ(m_pHost->GetAboutWindow(), window);

    // Asked for again, and again while shown: the same window, in front, its texts as they were.
    const std::string version = Words(Text(window, "VersionInfo"));
    const std::string notice = Words(Text(window, "CopyrightInfo"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ChooseAbout(), window);
        EXPECT_EQ(AboutWindows(), 1);
        EXPECT_TRUE(screen->IsVisible());
        EXPECT_EQ(m_pScreen->GetActiveWindow(), screen);
        EXPECT_EQ(window->GetAboutLayer()->EfGetControlCount(), 2);
        EXPECT_EQ(Words(Text(window, "VersionInfo")), version);
        EXPECT_EQ(Words(Text(window, "CopyrightInfo")), notice);
    }
}

TEST_F(AboutWindowTest, TheTextsAreTheVersionAndTheNoticeInWhiteOverThePicture) {
    CT2840AboutWindow* window = ChooseAbout();
    ASSERT_NE(window, nullptr);
    const tagHfcBmpFontInfo* font = GetBmpFontInfo("TrebuchetMS12P");
    ASSERT_NE(font, nullptr);
    const struct {
        const char* name;
        int id, alignment;
        tagHfcRect rect;
        std::string words;
    } kTexts[] = {
        {"VersionInfo", 0, CEfControlStaticText::kAlignRight, {0, 260, 250, 272}, T2840GetVersion()},
        {"CopyrightInfo",
         1,
         CEfControlStaticText::kAlignCentre,
         {0, 280, 300, 292},
         CT2840AboutLayer::kNotice},
    };
    for (const auto& t : kTexts) {
        SCOPED_TRACE(t.name);
        CEfControlStaticText* text = Text(window, t.name);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetId(), t.id);
        EXPECT_EQ(text->GetRect(), t.rect);
        // A whole glyph cell fits: nothing below the baseline is left outside the text.
        EXPECT_GE(t.rect.bottom - t.rect.top, font->iCellHeight);
        EXPECT_EQ(text->GetRecord().uTextColor, 0xFFFFFFFFu);
        EXPECT_EQ(text->GetRecord().pFont, font);
        EXPECT_EQ(text->GetRecord().pBackground, GetBitmap("BG_About"));
        EXPECT_EQ(text->GetRecord().iBackX, t.rect.left);
        EXPECT_EQ(text->GetRecord().iBackY, t.rect.top);
        EXPECT_EQ(Words(text), t.words);
    }
    EXPECT_EQ(std::string(T2840GetVersion()), "1.0.0");
    EXPECT_LE(std::string(CT2840AboutLayer::kNotice).size(), 40u);

    // On the screen: the picture, the version ending at its right edge, the notice centred.
    const CHfcBmp& screen = Screen(window)->GetScreen();
    const CHfcBmp* picture = GetBitmap("BG_About");
    ASSERT_NE(picture, nullptr);
    for (int y : {10, 150, 240, 299})
        for (int x : {0, 150, 299})
            EXPECT_EQ(screen.GetPixel(x, y) | 0xFF000000u, picture->GetPixel(x, y)) << x << "," << y;
    const auto version = InkColumns(screen, 260, 272);
    EXPECT_GE(version.first, 200);
    EXPECT_GE(version.second, 244);
    EXPECT_LT(version.second, 250);
    const auto notice = InkColumns(screen, 280, 292);
    ASSERT_GE(notice.first, 0);
    EXPECT_NEAR(notice.first, 299 - notice.second, 3);

    // A version longer than its text's room is cut to 20 characters.
    CEfControlStaticText* versionText = Text(window, "VersionInfo");
    versionText->SetPtrValue(const_cast<char*>("1.2.3-beta.4+build.567890"), true);
    EXPECT_EQ(Words(versionText), "1.2.3-beta.4+build.5");
}

TEST_F(AboutWindowTest, TextsDrawnAgainLeaveNothingOfTheirOldWordsBelowTheBaseline) {
    CT2840AboutWindow* window = ChooseAbout();
    ASSERT_NE(window, nullptr);
    // The notice's descenders ("p", "y", the brackets) reach the lowest rows of its glyph cells.
    const CHfcBmp& screen = Screen(window)->GetScreen();
    EXPECT_GE(InkColumns(screen, 289, 292).first, 0);
    // New words without descenders: the rows below the baseline show the picture again.
    Text(window, "CopyrightInfo")->SetPtrValue(const_cast<char*>("Editor"), true);
    Advance(30);
    const CHfcBmp* picture = GetBitmap("BG_About");
    for (int y = 289; y < 292; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(screen.GetPixel(x, y) | 0xFF000000u, picture->GetPixel(x, y)) << x << "," << y;
}

TEST_F(AboutWindowTest, ThePictureLeavesTheTextsPlacesBare) {
    // Under each text the picture is the plain panel, one colour a row, so no painted art meets the
    // words.
    const CHfcBmp* picture = GetBitmap("BG_About");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetWidth(), 300);
    ASSERT_EQ(picture->GetHeight(), 300);
    for (const tagHfcRect& r : {tagHfcRect{0, 256, 300, 276}, tagHfcRect{0, 276, 300, 296}})
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(picture->GetPixel(x, y), picture->GetPixel(0, y)) << x << "," << y;
}

TEST_F(AboutWindowTest, TheWindowGoesWithTheHost) {
    ASSERT_NE(ChooseAbout(), nullptr);
    ASSERT_EQ(AboutWindows(), 1);
    m_pHost->Destroy();
    EXPECT_EQ(AboutWindows(), 0);
    EXPECT_EQ(m_pHost->GetAboutWindow(), nullptr);
}

TEST_F(AboutWindowTest, AWindowThatCannotBeMadeIsNotKeptAndTheNextAboutTriesAgain) {
    // The main window stays; only new windows are turned away.
    m_pScreen->SetRefuseNewWindows(true);
    EXPECT_EQ(ChooseAbout(), nullptr);
    m_pScreen->SetRefuseNewWindows(false);
    ASSERT_NE(ChooseAbout(), nullptr);
    EXPECT_EQ(AboutWindows(), 1);
}

// The task bar and the window switcher show the program's icon for the main window and About, in
// every size the resources hold, each picture as large as its name says.
TEST_F(AboutWindowTest, TheMainWindowAndAboutShowTheProgramsIconInEverySize) {
    ASSERT_NE(ChooseAbout(), nullptr);
    const std::vector<std::pair<int, int>> sizes = {{16, 16}, {24, 24}, {32, 32},
                                                    {48, 48}, {64, 64}, {128, 128}};
    ASSERT_EQ(m_pScreen->GetWindows().size(), 2u);
    for (CHfcHeadlessWindow* w : m_pScreen->GetWindows())
        EXPECT_EQ(w->GetIconSizes(), sizes) << w->GetTitle();
}

}  // namespace
