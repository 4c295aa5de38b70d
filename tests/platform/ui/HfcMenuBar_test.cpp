/*
 * Loads the shipped menu bar on the headless backends and checks which commands it sends, and to
 * whom. The fixture ties three recorders to the bar: the application, a window registered as
 * command target, and a listener. Choosing an item or pressing a shortcut lets the listener renew
 * the enabling first; the command of an enabled item then goes to the application, and to the
 * window only if the application leaves it. A shortcut also needs the listener's consent.
 */
#include "platform/ui/HfcMenuBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/HfcAppBase.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcMenuBarListener.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "tests/support/MenuCommandRecorders.h"

namespace {

class CEnablingListener : public CHfcMenuBarListener {
public:
    void OnHfcMenuBarTracking(CHfcMenuBar* bar) override {
        ++m_iTracked;
        // Calling an empty std::function throws, and some tests set no callback, hence the check.
        if (m_fOnTracking) m_fOnTracking(bar);
    }
    bool OnHfcMenuBarShortcut(CHfcMenuBar*, uint32_t command, int modifiers) override {
        // Noted before the answer is given, so a refused shortcut is listed as well.
        m_aAsked.emplace_back(command, modifiers);
        return m_bAllowShortcuts;
    }
    int m_iTracked = 0;
    bool m_bAllowShortcuts = true;
    std::function<void(CHfcMenuBar*)> m_fOnTracking;
    std::vector<std::pair<uint32_t, int>> m_aAsked;
};

class HfcMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        // The application object is a member, built before SetUp runs, so it is already the
        // current instance here.
        ASSERT_EQ(CHfcAppBase::GetInstance(), &m_mApp);
        ASSERT_TRUE(m_mBar.LoadFromNib("main", "MenuBar"));
        m_mWindow.RegisterEventTarget();
        // The bar is given the window's handle and not its address; the handle is read after the
        // registration in the line above.
        m_mBar.SetCommandTarget(m_mWindow.GetEventTargetHandle());
        m_mBar.SetListener(&m_mListener);
    }
    // Enables or disables every item of the command, as the host does through its menu bar.
    void Enable(uint32_t command, bool enable) {
        // The callback gets the menu that holds the item along with the index, since the item
        // usually sits in a submenu and the index counts within that menu.
        m_mBar.GetMenuBarHandle()->ForEachCommand(
            command, [&](CHfcMenu* menu, int i) { menu->EnableItem(i, enable); });
    }

    // Members are destroyed in reverse order, so the bar goes first, while the listener, window
    // and application it was connected to still exist. Keep the bar last.
    CCommandRecordingApp m_mApp;
    CCommandRecordingTarget m_mWindow;
    CEnablingListener m_mListener;
    CHfcMenuBar m_mBar;
};

TEST_F(HfcMenuBarTest, LoadsOnceAndGoesWithDestroy) {
    EXPECT_FALSE(m_mBar.LoadFromNib("main", "MenuBar")) << "a bar is loaded already";
    EXPECT_TRUE(m_mBar.SetMenuBar());
    EXPECT_TRUE(m_mBar.IsInstalled());
    EXPECT_TRUE(m_mBar.Destroy());
    EXPECT_FALSE(m_mBar.Destroy());
    EXPECT_EQ(m_mBar.GetMenuBarHandle(), nullptr);
    EXPECT_FALSE(m_mBar.IsInstalled());
    EXPECT_FALSE(m_mBar.SetMenuBar());

    CHfcMenuBar other;
    EXPECT_FALSE(other.Load(128));
    EXPECT_FALSE(other.LoadFromNib("main", "NoSuchBar"));
    // The same file and object name load in SetUp; only the step up to another directory makes
    // this one fail.
    EXPECT_FALSE(other.LoadFromNib("../main", "MenuBar"));
    EXPECT_FALSE(other.LoadFromNib("nosuchnib", "MenuBar"));
    EXPECT_EQ(other.GetMenuBarHandle(), nullptr);
}

TEST_F(HfcMenuBarTest, ChosenItemsSendTheirCommandsAndTheWindowGetsWhatTheApplicationLeaves) {
    // These come from the File, Edit and Help menus, and the application's recorder takes all
    // four, which is why the window's list stays empty below.
    const uint32_t commands[] = {HfcFourCC("new "), HfcFourCC("Zrad"), HfcFourCC("past"), HfcFourCC("abou")};
    for (uint32_t command : commands)
        EXPECT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(&m_mBar, command)) << command;
    EXPECT_EQ(m_mApp.m_aCommands, std::vector<uint32_t>(std::begin(commands), std::end(commands)));
    EXPECT_TRUE(m_mWindow.m_aCommands.empty());
    EXPECT_EQ(m_mListener.m_iTracked, 4) << "the enabling is brought up to date each time a menu opens";

    // The application's recorder leaves 'clos' alone, so it goes on to the command target, the
    // window.
    EXPECT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(&m_mBar, HfcFourCC("clos")));
    EXPECT_EQ(m_mWindow.m_aCommands, (std::vector<uint32_t>{HfcFourCC("clos")}));

    // A disabled item, a separator and a top-level entry send nothing.
    Enable(HfcFourCC("quit"), false);
    EXPECT_FALSE(CHfcHeadlessMenuBackend::ChooseCommand(&m_mBar, HfcFourCC("quit")));
    CHfcMenu* file = m_mBar.GetMenuBarHandle()->GetSubMenu(0);
    // Place 4 in File is the separator after New, Open, Open Recent and Close (places 0 to 3).
    EXPECT_FALSE(m_mBar.OnItemChosen(file, 4));
    EXPECT_FALSE(m_mBar.OnItemChosen(m_mBar.GetMenuBarHandle(), 0));
    // An item of a menu that is not the bar's is refused.
    CHfcMenu stranger;
    // The item carries a real command, 'quit', as its id, and is itself enabled, so the refusal
    // comes from the menu it belongs to.
    stranger.InsertItem(0, int(HfcFourCC("quit")), "Quit", 0);
    EXPECT_FALSE(m_mBar.OnItemChosen(&stranger, 0));
    // Still the four from the start: neither 'clos' nor any refused choice was added to the
    // application's record.
    EXPECT_EQ(m_mApp.m_aCommands.size(), 4u);
}

TEST_F(HfcMenuBarTest, ShortcutsObeyTheEnablingComputedJustBeforeThem) {
    // The listener decides the Edit items only when asked, as the host does.
    bool editable = false;
    // The flag is captured by reference, so changing it below alters what the next shortcut finds
    // without setting a new callback.
    m_mListener.m_fOnTracking = [&](CHfcMenuBar*) {
        for (uint32_t command : {HfcFourCC("cut "), HfcFourCC("copy"), HfcFourCC("past"), HfcFourCC("clea")})
            Enable(command, editable);
    };
    Enable(HfcFourCC("cut "), true);  // stale: the shortcut must not go by this
    // The item was enabled by hand just before, but pressing the shortcut runs the callback first,
    // which disables it again because editable is still false.
    EXPECT_FALSE(m_mBar.PressShortcut("x", 2));
    editable = true;
    EXPECT_TRUE(m_mBar.PressShortcut("x", 2));
    EXPECT_TRUE(m_mBar.PressShortcut("Delete", 0));
    EXPECT_EQ(m_mApp.m_aCommands, (std::vector<uint32_t>{HfcFourCC("cut "), HfcFourCC("clea")}));

    // Exact modifiers: Ctrl+S saves, Shift+Ctrl+S saves as, Alt+S and a letter alone do nothing.
    m_mApp.m_aCommands.clear();
    EXPECT_TRUE(m_mBar.PressShortcut("s", 2));
    // Modifier bits add up: 1 is Shift, 2 is Ctrl, 4 is Alt, so 3 is Shift+Ctrl. The capital S
    // matches the key written "s" in the description.
    EXPECT_TRUE(m_mBar.PressShortcut("S", 3));
    EXPECT_FALSE(m_mBar.PressShortcut("s", 4));
    EXPECT_FALSE(m_mBar.PressShortcut("s", 0));
    EXPECT_FALSE(m_mBar.PressShortcut("", 2));
    EXPECT_EQ(m_mApp.m_aCommands, (std::vector<uint32_t>{HfcFourCC("save"), HfcFourCC("svas")}));

    // A shortcut the listener refuses leaves the key to the window and sends nothing.
    m_mApp.m_aCommands.clear();
    m_mListener.m_aAsked.clear();
    m_mListener.m_bAllowShortcuts = false;
    // editable is still true, so the item is enabled and only the listener's answer stops the
    // command.
    EXPECT_FALSE(m_mBar.PressShortcut("Delete", 0));
    EXPECT_TRUE(m_mApp.m_aCommands.empty());
    EXPECT_EQ(m_mListener.m_aAsked, (std::vector<std::pair<uint32_t, int>>{{HfcFourCC("clea"), 0}}));
}

TEST_F(HfcMenuBarTest, ACommandNobodyHandlesIsAnsweredFalse) {
    // Handle 0 names no window, so a command the application leaves has nowhere else to go.
    EXPECT_FALSE(CHfcMenuBar::SendCommand(HfcFourCC("clos"), 0));
    // The window dies when the lambda returns, which leaves a handle that was valid once but whose
    // target is gone.
    const uint64_t gone = [] {
        CCommandRecordingTarget window;
        return window.RegisterEventTarget();
    }();
    EXPECT_FALSE(CHfcMenuBar::SendCommand(HfcFourCC("clos"), gone));
    EXPECT_TRUE(CHfcMenuBar::SendCommand(HfcFourCC("quit"), 0));
}

}  // namespace
