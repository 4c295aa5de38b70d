// The first start's zoom at the toolkit's scale 2, from the desktop's text size as the desktop set
// it before the program started: by xrdb in the screen's X resources, or by a settings manager's
// Xft/DPI alone. The text scale is the resolution over 96 times the scale, so a desktop that really
// set 96 dots per inch at scale 2 reads its text at a half and starts at 75 %, one that set 240 at
// 125 %, and one that set nothing at 100 % (the toolkit answers 96 for it too). Each case runs on an
// X server of its own, started for the process before the toolkit opens its display, with a screen
// whose work area holds the page at every one of these steps.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/T2840MainWindow.h"
#include "platform/core/HfcScale.h"
#include "platform/ui/HfcWindowBackend.h"
#include "tests/support/ToolkitEditor.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/XSettingsBlock.h"

// After the toolkit's and the program's headers.
#include <X11/Xlib.h>

namespace {

struct tagTextSize {
    const char* name;
    const char* resources;  // given to xrdb; none when null
    int settingsDpi;        // the settings manager's Xft/DPI; no manager when 0
    double dpi;             // the text size the program reads
    int32_t zoom;           // the first start's, in quarters
};
const tagTextSize kTextSizes[] = {
    {"XrdbAt96", "Xft.dpi: 96\n", 0, 96, 3},
    {"XrdbAt240", "Xft.dpi: 240\n", 0, 240, 5},
    {"SettingsManagerAt96", nullptr, 96, 96, 3},
    {"SettingsManagerAt240", nullptr, 240, 240, 5},
    {"NothingSet", nullptr, 0, 0, 4},
};

// A settings manager on the display for as long as it lives: a window of a connection of its own
// that owns the screen's settings selection and holds the block in its property.
class CSettingsManager {
public:
    bool Start(int dpi) {
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay) return false;
        const Window root = DefaultRootWindow(m_pDisplay);
        const Window window = XCreateSimpleWindow(m_pDisplay, root, 0, 0, 1, 1, 0, 0, 0);
        const Atom settings = XInternAtom(m_pDisplay, "_XSETTINGS_SETTINGS", False);
        const std::vector<uint8_t> block = CXSettingsBlock()
                                               .String("Net/ThemeName", "Adwaita")
                                               .Integer("Xft/Antialias", 1)
                                               .Integer("Xft/DPI", dpi * 1024)
                                               .Bytes();
        XChangeProperty(m_pDisplay, window, settings, settings, 8, PropModeReplace, block.data(),
                        int(block.size()));
        const std::string name = "_XSETTINGS_S" + std::to_string(DefaultScreen(m_pDisplay));
        const Atom selection = XInternAtom(m_pDisplay, name.c_str(), False);
        XSetSelectionOwner(m_pDisplay, selection, window, CurrentTime);
        XSync(m_pDisplay, False);
        return XGetSelectionOwner(m_pDisplay, selection) == window;
    }
    ~CSettingsManager() {
        if (m_pDisplay) XCloseDisplay(m_pDisplay);
    }

private:
    Display* m_pDisplay = nullptr;
};

class DesktopTextSize : public ::testing::TestWithParam<tagTextSize> {
protected:
    void SetUp() override {
        // The toolkit opens one display for the process: each case runs in a process of its own, as
        // ctest runs it.
        if (gdk_display_get_default() != nullptr)
            GTEST_SKIP() << "the toolkit holds another display in this process: run each case alone";
        m_mCase = GetParam();
        // The server outlives the toolkit's connection to it: it ends with the process.
        static std::unique_ptr<CVirtualDisplay> s_pDisplay;
        s_pDisplay = std::make_unique<CVirtualDisplay>("2560x1600x24");
        ASSERT_FALSE(s_pDisplay->Display().empty()) << "no X server of the test's own (Xvfb)";
        setenv("DISPLAY", s_pDisplay->Display().c_str(), 1);
        if (m_mCase.resources) {
            const std::string command =
                "printf '%s' '" + std::string(m_mCase.resources) + "' | xrdb -nocpp -merge";
            ASSERT_EQ(std::system(command.c_str()), 0) << "xrdb did not set the screen's resources";
        }
        if (m_mCase.settingsDpi) {
            ASSERT_TRUE(m_cManager.Start(m_mCase.settingsDpi)) << "no settings manager";
        }
        ASSERT_NO_FATAL_FAILURE(m_cEditor.InstallToolkit({.scale = 2, .nullSound = true}));
        ASSERT_NO_FATAL_FAILURE(m_cEditor.Start());
        ASSERT_NO_FATAL_FAILURE(
            m_cEditor.WaitUntilUp([&] { return gtk_widget_get_mapped(m_cEditor.Area()); }));
    }
    void TearDown() override { m_cEditor.Stop(); }

    tagTextSize m_mCase{};
    CSettingsManager m_cManager;
    CTestToolkitEditor m_cEditor;
};

TEST_P(DesktopTextSize, TheFirstStartsZoomIsTheTextScaleAtTheDisplaysScale) {
    EXPECT_EQ(HfcGetWindowBackend()->GetWindowScale(), 2);
    EXPECT_EQ(HfcGetWindowBackend()->GetFontResolution(), m_mCase.dpi);
    EXPECT_EQ(m_cEditor.Window()->GetZoom(), m_mCase.zoom);
    EXPECT_EQ(m_cEditor.Window()->GetDeviceScale(), tagHfcScale{m_mCase.zoom * 2});
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTextSize, ::testing::ValuesIn(kTextSizes),
                         [](const ::testing::TestParamInfo<tagTextSize>& info) { return info.param.name; });

}  // namespace
