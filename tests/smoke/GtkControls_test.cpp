// The editor's controls in a real window of the program, driven by real X input from xdotool and
// read back from the screen (xwd): a number typed into a field and committed with Return, a step
// button held until it repeats, and a pop-up parameter opened and an entry picked from its menu.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/core/T2840FontManager.h"
#include "app/core/T2840ResourceManager.h"
#include "app/core/T2840StringTable.h"
#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840EditText.h"
#include "app/screens/T2840PopupParameter.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/core/EfResourceManager.h"
#include "framework/core/EfStringTable.h"
#include "platform/core/HfcUtil.h"
#include "tests/app/screens/ScreenControlsTest.h"
#include "tests/support/GtkFrameworkWindowTest.h"
#include "tests/support/XwdImage.h"
// Last: it brings the X headers.
#include "tests/support/GtkToplevels.h"

namespace {

// A page with a tempo field (20 to 300, one decimal shown), a value field (0 to 127) and a pop-up
// over the scroll speeds; each proposal is stored and set back, as the pages do.
class CControlsPage : public TestPage {
public:
    bool Make() {
        int next = 0;
        const tagT2840EditTextParam tempo = FieldRow(100, 50);
        const tagEfControlInformation tempoInfo = TestInfo("Tempo");
        const tagT2840ControlValueParameterParam value = ValueRow(100, 100, 127, 0, 45);
        const tagEfControlInformation valueInfo = TestInfo("Value");
        const tagT2840PopupParameterParam popup = PopupRow(100, 150, "ScrollSpeed");
        const tagEfControlInformation popupInfo = TestInfo("Speed");
        if (!CreateT2840EditTexts(&tempo, &tempoInfo, 1, next, nullptr) ||
            !CreateT2840ValueParameters(&value, &valueInfo, 1, next, nullptr) ||
            !CreateT2840PopupParameters(&popup, &popupInfo, 1, next, nullptr))
            return false;
        m_fOnText = [this](CHfcControl*, const char* text) {
            double typed = 0;
            if (HfcParseLeadingDecimal(text, &typed)) ShowTempo(std::min(std::max(typed, 20.0), 300.0));
        };
        m_fOnValue = [this](CHfcControl* control, int value) {
            if (CEfControl* c = EfGetControl(control->GetId())) c->SetValue(value, true);
        };
        ShowTempo(120.0);
        return true;
    }
    void ShowTempo(double tempo) {
        m_dTempo = tempo;
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", tempo);
        EfGetControlByName("Tempo")->GetHfcControl()->SetPtrValue(text, true);
    }
    double m_dTempo = 0;
};

class GtkControlsTest : public GtkFrameworkWindowTest {
protected:
    void SetUp() override {
        StartToolkit();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(CT2840ResourceManager::CreateInstance(), nullptr);
        ASSERT_NE(CT2840FontManager::CreateInstance(), nullptr);
        ASSERT_NE(CT2840StringTable::CreateInstance(), nullptr);
        OpenWindow("Controls", 400, 220, &m_mPage, GetBitmap("BG_GlobalEdit"),
                   [this] { return m_mPage.Make(); });
    }
    void TearDown() override {
        CloseWindow();
        CT2840StringTable::DestroyInstance();
        CT2840FontManager::DestroyInstance();
        CT2840ResourceManager::DestroyInstance();
        StopToolkit();
    }

    std::string Inside(CHfcControl* control) const {
        return At(control->GetRect().left + 3, control->GetRect().top + 3);
    }
    // Whether the screen shows the window's picture over the control, once the last change has
    // been presented.
    bool ScreenShows(CHfcControl* control) {
        WaitFor([] { return false; }, 150);  // a tick or more: the queued rectangles are flushed
        XwdImage image;
        if (!image.CaptureRoot()) return false;
        tagHfcRect content;
        m_pWindow->GetWindowRect(&content);
        const tagHfcRect& r = control->GetRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (image.Rgb(content.left + x, content.top + y) !=
                    (m_pWindow->GetFrame().GetPixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }
    // The pixels of the window's picture over a control.
    std::vector<uint32_t> Picture(CHfcControl* control) {
        std::vector<uint32_t> pixels;
        const tagHfcRect& r = control->GetRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(m_pWindow->GetFrame().GetPixel(x, y));
        return pixels;
    }

    // Polled from the menu's tracking loop: reads the menu shown and picks its third entry.
    static gboolean PickThirdEntryWhenShown(gpointer data) {
        auto* self = static_cast<GtkControlsTest*>(data);
        GtkMenu* menu = gtk_toplevels::ShownMenu();
        if (!menu) return G_SOURCE_CONTINUE;
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* l = children; l; l = l->next)
            self->m_aPopupItems.push_back(gtk_menu_item_get_label(GTK_MENU_ITEM(l->data)));
        g_list_free(children);
        self->Input("sleep 0.3 key --delay 80 Down Down Down Return");
        return G_SOURCE_REMOVE;
    }

    CControlsPage m_mPage;
    std::vector<std::string> m_aPopupItems;
};

TEST_F(GtkControlsTest, ANumberTypedIntoAFieldIsCommittedAndShown) {
    auto* tempo = m_mPage.Find<CT2840EditText>("Tempo");
    ASSERT_NE(tempo, nullptr);
    ASSERT_TRUE(ScreenShows(tempo));
    const std::vector<uint32_t> before = Picture(tempo);
    // A double-click selects the whole number; the typed one replaces it, Return commits it.
    Input("mousemove --sync " + Inside(tempo) +
          " click --repeat 2 --delay 80 1 sleep 0.3 key --delay 50 1 4 0 Return");
    ASSERT_TRUE(InputDone());
    ASSERT_TRUE(WaitFor([&] { return m_mPage.m_dTempo == 140.0; }));
    EXPECT_FALSE(tempo->IsInTextEdit());
    EXPECT_STREQ(static_cast<char*>(tempo->GetPtrValue()), "140.0");
    EXPECT_TRUE(ScreenShows(tempo));
    EXPECT_NE(Picture(tempo), before);
}

TEST_F(GtkControlsTest, AHeldStepButtonRepeats) {
    auto* value = m_mPage.Find<CT2840ControlValueParameter>("Value");
    ASSERT_NE(value, nullptr);
    value->SetValue(10, true);
    const std::vector<uint32_t> before = Picture(value->GetNumberField());
    // One step on the press; held past 1.3 s the repeats follow every quarter second or so.
    Input("mousemove --sync " + Inside(value->GetIncrementButton()) + " mousedown 1 sleep 2.6 mouseup 1");
    ASSERT_TRUE(InputDone());
    WaitFor([] { return false; }, 100);
    EXPECT_GE(value->GetValue(), 12) << "the press and at least one repeat";
    const int held = value->GetValue();
    WaitFor([] { return false; }, 600);
    EXPECT_EQ(value->GetValue(), held) << "released, it repeats no more";
    EXPECT_STREQ(static_cast<char*>(value->GetNumberField()->GetPtrValue()), std::to_string(held).c_str());
    EXPECT_TRUE(ScreenShows(value->GetNumberField()));
    EXPECT_NE(Picture(value->GetNumberField()), before);
}

TEST_F(GtkControlsTest, APopupParameterShowsItsListAndTakesTheEntryPicked) {
    auto* speed = m_mPage.Find<CT2840PopupParameter>("Speed");
    ASSERT_NE(speed, nullptr);
    CEfStringTable* strings = GetStringTable();
    ASSERT_GT(strings->GetNumStrings("ScrollSpeed"), 3);
    // The menu opens in the program's own tracking loop: the keys that pick come once it shows.
    const guint poll = g_timeout_add(50, PickThirdEntryWhenShown, this);
    const std::vector<uint32_t> before = Picture(speed->GetValueText());
    Input("mousemove --sync " + Inside(speed->GetValueText()) + " click 1");
    ASSERT_TRUE(WaitFor([&] { return speed->GetValue() == 2; }, 20000));
    if (m_aPopupItems.empty()) g_source_remove(poll);
    ASSERT_EQ(int(m_aPopupItems.size()), strings->GetNumStrings("ScrollSpeed"));
    EXPECT_EQ(m_aPopupItems[2], strings->GetString("ScrollSpeed", 2));
    char text[32];
    speed->GetValueText()->GetText(text, sizeof text);
    EXPECT_STREQ(text, strings->GetString("ScrollSpeed", 2));
    EXPECT_TRUE(ScreenShows(speed->GetValueText()));
    EXPECT_NE(Picture(speed->GetValueText()), before);
}

}  // namespace
