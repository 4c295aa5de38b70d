// The menus on the real toolkit in a real window of the program, driven by real X input from
// xdotool: the menu bar opened by its mnemonic and an item chosen by key, the shortcuts with the
// Edit items' enabling computed when the key comes, a typing key left to the field being typed
// into, and pop-up menus picked by keyboard and mouse or dismissed with Escape. There is no window
// manager under the virtual display, so the test gives the window the focus itself.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/HfcAppBase.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcDrag.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcKeyFocusListener.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/HfcMenuBarListener.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcPopupMenu.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowBackend.h"
#include "platform/ui/gtk/HfcGtkMenuBackend.h"
#include "platform/ui/gtk/HfcGtkMenuBar.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "platform/ui/gtk/HfcGtkWindowBackend.h"
#include "tests/support/GtkWaitFor.h"
#include "tests/support/MenuCommandRecorders.h"
// Last: it brings the X headers.
#include "tests/support/GtkToplevels.h"

namespace {

// Enables the Edit items only when asked, as the host does, and may keep a shortcut's key for the
// window.
class CEditEnabling : public CHfcMenuBarListener {
public:
    void OnHfcMenuBarTracking(CHfcMenuBar* bar) override {
        ++m_iTracked;
        for (uint32_t command :
             {HfcFourCC("cut "), HfcFourCC("copy"), HfcFourCC("past"), HfcFourCC("clea")}) {
            bar->GetMenuBarHandle()->ForEachCommand(
                command, [&](CHfcMenu* menu, int i) { menu->EnableItem(i, m_bEditable); });
        }
    }
    bool OnHfcMenuBarShortcut(CHfcMenuBar*, uint32_t, int) override { return m_bShortcuts; }
    std::atomic<int> m_iTracked{0};
    bool m_bEditable = false;
    bool m_bShortcuts = true;
};

// A field being typed into: the keys its window gives it.
class CField : public CHfcKeyFocusListener {
public:
    bool OnHfcKeyDown(CHfcKeyFocus*, int, int key, int) override {
        m_aKeys.push_back(key);
        return true;
    }
    std::vector<int> m_aKeys;
};

// The window: it counts the close requests and stays.
class CMenuWindow : public CHfcWindow {
public:
    bool OnClose() override {
        ++m_iCloses;
        return false;
    }
    int m_iCloses = 0;
};

class GtkMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        HfcInstallRealBackends();
        ASSERT_NE(dynamic_cast<CHfcGtkMenuBackend*>(HfcGetMenuBackend()), nullptr) << "no display";
        ASSERT_NE(dynamic_cast<CHfcGtkWindowBackend*>(HfcGetWindowBackend()), nullptr);
        m_pLoop = HfcGetEventLoop();
        ASSERT_EQ(CHfcAppBase::GetInstance(), &m_mApp);
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        CHfcDrag::Initialize();

        ASSERT_TRUE(m_mBar.LoadFromNib("main", "MenuBar"));
        m_mBar.SetListener(&m_mEnabling);
        m_pWindow = new CMenuWindow;
        ASSERT_TRUE(m_pWindow->Create("Menus", 40, 40, 400, 300, 1, &m_mBar, nullptr, &m_mApp));
        m_pWindow->Show();
        ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped(HfcGtkGetMenuBarWidget(&m_mBar)); }));
        // The server takes the focus only once it shows the window.
        const std::string focus = "xdotool " + Focus() + " 2>/dev/null";
        ASSERT_TRUE(WaitFor([&] { return std::system(focus.c_str()) == 0; }));
        ASSERT_TRUE(WaitFor([&] { return m_pWindow->IsPlatformWindowActive(); }));
    }
    void TearDown() override {
        if (m_cInput.joinable()) m_cInput.join();
        if (m_pWindow) m_pWindow->Destroy();
        WaitFor([] { return false; }, 50);
        m_mBar.Destroy();
        CHfcDrag::Uninitialize();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
        CHfcBackend<CHfcMenuBackend>::Install(nullptr);
        CHfcBackend<CHfcWindowBackend>::Install(nullptr);
        CHfcBackend<CHfcDialogBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    // Runs the toolkit's loop until the condition holds or the time has passed.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
        return GtkWaitFor(condition, ms);
    }
    // Lets the loop run for a while, for checks that something did not happen.
    static void Settle() {
        WaitFor([] { return false; }, 300);
    }

    unsigned long Xid() const {
        return static_cast<CHfcGtkWindow*>(m_pWindow->GetPlatformWindow())->GetXid();
    }
    std::string Focus() const { return "windowfocus --sync " + std::to_string(Xid()) + " "; }

    // Runs xdotool with the commands in a thread of its own, so that the loop goes on taking input.
    void Input(const std::string& commands) {
        if (m_cInput.joinable()) m_cInput.join();
        m_cInput = std::thread([commands] {
            const int status = std::system(("xdotool " + commands).c_str());
            if (status != 0) ADD_FAILURE() << "xdotool " << commands;
        });
    }
    // Types the keys into the window and waits until a command more has come in.
    bool Press(const std::string& keys, size_t* seen) {
        Input(Focus() + "key --delay 40 " + keys);
        const bool arrived = WaitFor([&] { return m_mApp.m_aCommands.size() > *seen; });
        *seen = m_mApp.m_aCommands.size();
        return arrived;
    }
    // Types the keys and lets the loop run: for keys that must send nothing.
    void PressIdle(const std::string& keys) {
        Input(Focus() + "key " + keys);
        m_cInput.join();
        Settle();
    }
    // A point of the window's content on the screen.
    tagHfcPoint Screen(int x, int y) const {
        tagHfcPoint point = {x, y};
        m_pWindow->LocalToGlobal(&point);
        return point;
    }

    // Once a pop-up shows (tried every 50 ms from inside the tracking loop), act is called on the
    // main thread with it and the xdotool commands it answers are run. After thirty seconds the
    // test gives up, so a fault fails instead of hanging.
    void WhenPopupShown(std::function<std::string(GtkMenu*)> act) {
        m_fAct = std::move(act);
        m_iTries = 0;
        g_timeout_add(50, OnPopupTick, this);
    }
    static gboolean OnPopupTick(gpointer data) {
        auto* self = static_cast<GtkMenusTest*>(data);
        if (GtkMenu* menu = gtk_toplevels::ShownMenu()) {
            self->Input(self->m_fAct(menu));
            return G_SOURCE_REMOVE;
        }
        if (++self->m_iTries < 600) return G_SOURCE_CONTINUE;
        ADD_FAILURE() << "the menu never came up";
        return G_SOURCE_REMOVE;
    }
    // The screen point in the middle of the menu's item at index.
    static std::string ItemPoint(GtkMenu* menu, int index) {
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        GtkWidget* item = GTK_WIDGET(g_list_nth_data(items, guint(index)));
        g_list_free(items);
        GtkAllocation a;
        gtk_widget_get_allocation(item, &a);
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(item), &x, &y);
        return std::to_string(x + a.x + a.width / 2) + " " + std::to_string(y + a.y + a.height / 2);
    }

    CCommandRecordingApp m_mApp;
    CEditEnabling m_mEnabling;
    CHfcMenuBar m_mBar;
    CMenuWindow* m_pWindow = nullptr;
    CHfcEventLoop* m_pLoop = nullptr;
    std::thread m_cInput;
    std::function<std::string(GtkMenu*)> m_fAct;
    int m_iTries = 0;
};

TEST_F(GtkMenusTest, MenuBarItemsAreChosenByKeyboardAndByShortcut) {
    // The bar shows above the window's content.
    GtkWidget* bar = HfcGtkGetMenuBarWidget(&m_mBar);
    EXPECT_EQ(gtk_widget_get_toplevel(bar), GTK_WIDGET(m_pWindow->GetToolkitWindow()));
    int barX = 0, barY = 0;
    gdk_window_get_origin(gtk_widget_get_window(bar), &barX, &barY);
    GtkAllocation barArea;
    gtk_widget_get_allocation(bar, &barArea);
    EXPECT_GT(barArea.height, 0);
    EXPECT_LE(barY + barArea.y + barArea.height, Screen(0, 0).y);

    size_t seen = 0;
    // Alt+F opens File; N picks New by its mnemonic.
    ASSERT_TRUE(Press("alt+f n", &seen));
    EXPECT_EQ(m_mApp.m_aCommands.back(), HfcFourCC("new "));
    EXPECT_GE(m_mEnabling.m_iTracked, 1) << "the enabling was brought up to date before File opened";
    // Into Edit with the arrows: Preferences is the last item there.
    ASSERT_TRUE(Press("alt+e Up Return", &seen));
    EXPECT_EQ(m_mApp.m_aCommands.back(), HfcFourCC("pref"));

    ASSERT_TRUE(Press("ctrl+s", &seen));
    EXPECT_EQ(m_mApp.m_aCommands.back(), HfcFourCC("save"));
    ASSERT_TRUE(Press("ctrl+shift+s", &seen));
    EXPECT_EQ(m_mApp.m_aCommands.back(), HfcFourCC("svas"));

    // Cut is disabled when the key comes, though the item showed enabled before: nothing is sent.
    GtkWidget* cut = HfcGtkGetMenuBarItem(&m_mBar, HfcFourCC("cut "));
    ASSERT_NE(cut, nullptr);
    m_mEnabling.m_bEditable = true;
    m_mEnabling.OnHfcMenuBarTracking(&m_mBar);
    EXPECT_TRUE(gtk_widget_get_sensitive(cut));
    m_mEnabling.m_bEditable = false;
    PressIdle("ctrl+x");
    EXPECT_EQ(m_mApp.m_aCommands.size(), seen);
    EXPECT_FALSE(gtk_widget_get_sensitive(cut));
    // Enabled when the key comes: sent.
    m_mEnabling.m_bEditable = true;
    ASSERT_TRUE(Press("ctrl+x", &seen));
    EXPECT_EQ(m_mApp.m_aCommands.back(), HfcFourCC("cut "));
    ASSERT_TRUE(Press("Delete", &seen));
    EXPECT_EQ(m_mApp.m_aCommands.back(), HfcFourCC("clea"));

    // Delete typed into a field deletes there: the shortcut is left to the field.
    CField field;
    ASSERT_TRUE(m_pWindow->SetFocus(&field));
    Input(Focus() + "key Delete");
    ASSERT_TRUE(WaitFor(
        [&] { return std::find(field.m_aKeys.begin(), field.m_aKeys.end(), 46) != field.m_aKeys.end(); }));
    Settle();
    EXPECT_EQ(m_mApp.m_aCommands.size(), seen);
    m_pWindow->ReleaseFocus(nullptr);
    // A shortcut the listener keeps back sends nothing either.
    m_mEnabling.m_bShortcuts = false;
    PressIdle("Delete");
    EXPECT_EQ(m_mApp.m_aCommands.size(), seen);

    // The close command goes past the application to the window, which closes as by its close box.
    m_mEnabling.m_bShortcuts = true;
    Input(Focus() + "key ctrl+w");
    ASSERT_TRUE(WaitFor([&] { return m_pWindow->m_iCloses == 1; }));
    EXPECT_EQ(m_mApp.m_aCommands.size(), seen);
}

TEST_F(GtkMenusTest, PopupMenusAnswerTheItemPickedOrMinusOneAndHoldTheProgramMeanwhile) {
    CHfcPopupMenu menu;
    ASSERT_TRUE(menu.Create(0));
    menu.InsertItem(0, 1, "Normalize", 0);
    menu.InsertItem(1, 2, "Reverse_Half", 0);  // program text: the underscore is shown, no mnemonic
    menu.InsertItem(2, 0, "", CHfcPopupMenu::kFlagSeparator);
    menu.InsertItem(3, 4, "Clear", 0);
    menu.CheckItem(1, true);  // a check mark set before the menu shows is no choice

    CCommandRecordingTarget target;
    target.RegisterEventTarget();
    int ticks = 0;
    const uint32_t timer = m_pLoop->InstallTimer(10, [&] { ++ticks; });
    ASSERT_TRUE(WaitFor([&] { return ticks > 0; }));

    const tagHfcPoint at = Screen(20, 30);
    std::string label;
    int placedX = 0, placedY = 0;
    int ticksWhenShown = 0;
    WhenPopupShown([&](GtkMenu* shown) {
        GList* items = gtk_container_get_children(GTK_CONTAINER(shown));
        label = gtk_menu_item_get_label(GTK_MENU_ITEM(g_list_nth_data(items, 1)));
        g_list_free(items);
        gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(GTK_WIDGET(shown))), &placedX,
                              &placedY);
        m_pLoop->PostEvent(HfcMakeEvent(HfcFourCC("Test"), 1, target.GetEventTargetHandle()));
        ticksWhenShown = ticks;
        return std::string("sleep 0.3 key --delay 60 Down Down Return");
    });
    EXPECT_EQ(menu.TrackPopup(20, 30, m_pWindow, -1), 1);
    EXPECT_EQ(label, "Reverse_Half");
    EXPECT_NEAR(placedX, at.x, 2);
    EXPECT_NEAR(placedY, at.y, 2);
    EXPECT_EQ(ticks, ticksWhenShown) << "no timer of the program ran while the menu was open";
    EXPECT_EQ(target.m_iEvents, 0) << "nor any posted event";
    ASSERT_TRUE(WaitFor([&] { return target.m_iEvents == 1 && ticks > ticksWhenShown; }));
    EXPECT_TRUE(menu.IsItemChecked(1));
    EXPECT_EQ(gtk_toplevels::ShownMenu(), nullptr);

    // Picked with the mouse.
    WhenPopupShown(
        [&](GtkMenu* shown) { return "sleep 0.3 mousemove --sync " + ItemPoint(shown, 3) + " click 1"; });
    EXPECT_EQ(menu.TrackPopup(50, 50, m_pWindow, -1), 3);

    // Escape answers -1, as does a click on the separator followed by Escape.
    WhenPopupShown([](GtkMenu*) { return std::string("sleep 0.3 key Escape"); });
    EXPECT_EQ(menu.TrackPopup(20, 30, m_pWindow, -1), -1);
    // The screen form, with the window's toolkit window, answers alike.
    WhenPopupShown([&](GtkMenu* shown) {
        return "sleep 0.3 mousemove --sync " + ItemPoint(shown, 2) + " click 1 sleep 0.2 key Escape";
    });
    EXPECT_EQ(menu.TrackPopup(at.x, at.y, m_pWindow->GetToolkitWindow(), -1), -1);
    m_pLoop->RemoveTimer(timer);
}

TEST_F(GtkMenusTest, AnItemOfASubmenuAnswersItsIdAndTheSubmenuOutlivesTheMenu) {
    CHfcPopupMenu main, category;
    ASSERT_TRUE(main.Create(0));
    ASSERT_TRUE(category.Create(3));
    category.InsertItem(0, 301, "Scratch", 0);
    category.InsertItem(1, 302, "Gate", 0);
    main.InsertItem(0, 100, "Init", 0);
    main.InsertItem(1, 200, "Category", 0);
    ASSERT_TRUE(main.SetSubMenu(1, &category));
    for (int round = 0; round < 2; ++round) {
        WhenPopupShown(
            [](GtkMenu*) { return std::string("sleep 0.3 key --delay 80 Down Down Right Down Return"); });
        EXPECT_EQ(main.TrackPopupById(10, 10, m_pWindow, -1), 302) << round;
    }
    // Both menus are still whole after being shown twice.
    EXPECT_EQ(category.GetNumItems(), 2);
    EXPECT_EQ(main.GetMenu()->GetSubMenu(1), category.GetMenu());
}

}  // namespace
