// The main window on screens too small for its page, under a window manager (Debian's metacity)
// with a panel that reserves the bottom of the screen: a netbook's 1024 x 600, and a laptop's
// 1920 x 1080 at the toolkit's scale 2. The window fits the work area, frame and all; Tab brings
// every control of every page into view and a click by real X input (xdotool) there lands on it;
// the wheel scrolls the page where no control takes it and works a control that does; the
// accessibility is told which controls are out of view, where they are as the page scrolls; the
// first start takes its zoom from the desktop's text size; and the window comes back where it was
// left, at the zoom it was left at, when the editor starts again. At scale 2 the page is drawn at
// the device's pixels, and the content's points are those pixels. Each screen runs on an X server
// of its own, started for the process before the toolkit opens its display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Host.h"
#include "platform/core/HfcScale.h"
#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcWindowBackend.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "tests/support/AccessibleControls.h"
#include "tests/support/ControlPlace.h"
#include "tests/support/GtkWaitFor.h"
#include "tests/support/ToolkitEditor.h"
#include "tests/support/VirtualDisplay.h"

// After the toolkit's and the program's headers.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include "tests/support/RunningWindowManager.h"
#include "tests/support/StrutPanel.h"

namespace {

constexpr int kPanelHeight = 32;

struct tagScreen {
    const char* name;
    int width, height, scale;
    int dpi;  // the desktop's text size, its Xft.dpi
};
// A text scale of 1.25 on the netbook, whose work area holds only 100 %; the laptop's desktop
// doubles its text with its pixels, which is 100 %.
const tagScreen kScreens[] = {{"Netbook", 1024, 600, 1, 120}, {"LaptopAtScale2", 1920, 1080, 2, 192}};

bool Inside(const tagHfcRect& r, const tagHfcRect& in) {
    return r.left >= in.left && r.top >= in.top && r.right <= in.right && r.bottom <= in.bottom;
}

std::string Text(const tagHfcRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class MainWindowFits : public ::testing::TestWithParam<tagScreen> {
protected:
    void SetUp() override {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        if (std::system("command -v metacity >/dev/null 2>&1") != 0) GTEST_SKIP() << "no metacity";
        m_mScreen = GetParam();
        // The toolkit opens one display for the process, and these screens are the test's own: each
        // case runs in a process of its own, as ctest runs it. In a run of the whole binary a case
        // after another suite's display can't have its screen.
        if (gdk_display_get_default() != nullptr)
            GTEST_SKIP() << "the toolkit holds another display in this process: run each case alone";
        const std::string size =
            std::to_string(m_mScreen.width) + "x" + std::to_string(m_mScreen.height) + "x24";
        // The server outlives the toolkit's connection to it: it ends with the process.
        static std::unique_ptr<CVirtualDisplay> s_pDisplay;
        s_pDisplay = std::make_unique<CVirtualDisplay>(size.c_str());
        ASSERT_FALSE(s_pDisplay->Display().empty()) << "no X server of the test's own (Xvfb)";
        setenv("DISPLAY", s_pDisplay->Display().c_str(), 1);
        ASSERT_TRUE(m_cManager.Start()) << "the window manager did not take the screen";
        ASSERT_TRUE(SetTextSize(m_mScreen.dpi));
        ASSERT_TRUE(m_cPanel.Open(kPanelHeight)) << "the window manager left the panel in the work area";
        ASSERT_NO_FATAL_FAILURE(StartEditor());
    }
    void TearDown() override {
        m_cEditor.Stop();
        m_cPanel.Close();
        m_cManager.Stop();
    }

    void StartEditor() {
        ASSERT_NO_FATAL_FAILURE(m_cEditor.InstallToolkit({.scale = m_mScreen.scale, .nullSound = true}));
        ASSERT_NO_FATAL_FAILURE(m_cEditor.Start());
        ASSERT_NO_FATAL_FAILURE(
            m_cEditor.WaitUntilUp([&] { return gtk_widget_get_mapped(m_cEditor.Area()); }));
        g_signal_connect(m_cEditor.Area(), "event", G_CALLBACK(OnAreaEvent), this);
        // Fitted once the window manager has framed it and the toolkit has laid it out.
        ASSERT_TRUE(GtkWaitFor([&] { return Inside(Frame(), WorkArea()) && Laid(); }, 20000))
            << "frame " << Text(Frame()) << ", work area " << Text(WorkArea());
        ASSERT_TRUE(Xdo("windowactivate --sync " + std::to_string(m_cEditor.Gtk()->GetXid())));
        ASSERT_TRUE(GtkWaitFor([&] { return m_cEditor.Window()->IsPlatformWindowActive(); }, 20000));
    }

    // The desktop's text size, as its settings put it in the screen's resources before the program
    // opens the display (the window manager holds the server open meanwhile).
    static bool SetTextSize(int dpi) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
        XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                        int(resources.size()));
        XCloseDisplay(display);
        return true;
    }
    static bool Xdo(const std::string& args) {
        return std::system(("xdotool " + args + " 2>/dev/null").c_str()) == 0;
    }
    // The work area of the window's monitor, and the window's frame, in the toolkit's pixels.
    tagHfcRect WorkArea() const {
        GdkDisplay* display = gdk_display_get_default();
        GdkRectangle a{};
        gdk_monitor_get_workarea(gdk_display_get_monitor(display, 0), &a);
        return {a.x, a.y, a.x + a.width, a.y + a.height};
    }
    tagHfcRect Frame() const {
        GdkRectangle f{};
        gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(m_cEditor.Toplevel())), &f);
        return {f.x, f.y, f.x + f.width, f.y + f.height};
    }
    // The view laid out at the window's size: the scroll bars' pages as large as what is shown.
    bool Laid() const {
        GtkScrolledWindow* scroller = m_cEditor.Gtk()->GetScroller();
        return gtk_adjustment_get_page_size(gtk_scrolled_window_get_vadjustment(scroller)) ==
               gtk_widget_get_allocated_height(GTK_WIDGET(scroller));
    }
    tagHfcRect View() const { return m_cEditor.Gtk()->GetViewRect(); }
    GtkAdjustment* Vertical() const {
        return gtk_scrolled_window_get_vadjustment(m_cEditor.Gtk()->GetScroller());
    }
    GtkAdjustment* Horizontal() const {
        return gtk_scrolled_window_get_hadjustment(m_cEditor.Gtk()->GetScroller());
    }
    // The X screen's point (device pixels) of a point of the content (its device pixels too, from
    // the content's origin in the toolkit's).
    std::string ScreenPoint(int x, int y) const {
        // The toplevel's place as the X server has it: a window manager may put it at an odd device
        // pixel, which the toolkit's coordinates halve away.
        Display* display = gdk_x11_get_default_xdisplay();
        ::Window child = 0;
        int left = 0, top = 0, inX = 0, inY = 0;
        XTranslateCoordinates(display, m_cEditor.Gtk()->GetXid(), DefaultRootWindow(display), 0, 0, &left,
                              &top, &child);
        gtk_widget_translate_coordinates(m_cEditor.Area(), GTK_WIDGET(m_cEditor.Toplevel()), 0, 0, &inX,
                                         &inY);
        return std::to_string(left + inX * m_mScreen.scale + x) + " " +
               std::to_string(top + inY * m_mScreen.scale + y);
    }
    // A click by real X input at a point of the content; with swallow, the content never sees it
    // and the point it came at is kept.
    bool ClickAt(int x, int y, bool swallow) {
        m_bSwallow = swallow;
        m_bPressSeen = false;
        const bool sent = Xdo("mousemove --sync " + ScreenPoint(x, y) + " click 1");
        const bool seen = GtkWaitFor([&] { return m_bPressSeen; }, 10000);
        GtkWaitFor([] { return false; }, 50);
        m_bSwallow = false;
        return sent && seen;
    }
    static gboolean OnAreaEvent(GtkWidget*, GdkEvent* event, gpointer data) {
        auto* self = static_cast<MainWindowFits*>(data);
        if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return FALSE;
        if (event->type == GDK_BUTTON_PRESS) {
            self->m_bPressSeen = true;
            const int s = self->m_mScreen.scale;
            self->m_mPressedAt = {int(std::floor(event->button.x * s)), int(std::floor(event->button.y * s))};
        }
        return self->m_bSwallow ? TRUE : FALSE;
    }
    CT2840MainWindow* Window() const { return m_cEditor.Window(); }
    // A control of the window by its name, and where it is in the window's content.
    CHfcControl* Control(const char* name) const {
        const tagControlPlace found = FindControlPlace(name, Window()->GetMainContainer());
        return found.control ? found.control->GetHfcControl() : nullptr;
    }
    // Where a control is in the content's device pixels (the page's pixels at the window's scale).
    tagHfcRect PlaceOf(CHfcControl* control) const {
        tagHfcAccessible node;
        return control && Window()->DescribeOne(control, &node) ? Window()->ToDevice(node.rect)
                                                                : tagHfcRect{0, 0, 0, 0};
    }
    // The controls the window shows, each where it is in the content's device pixels.
    std::vector<tagHfcAccessible> Described() const {
        std::vector<tagHfcAccessible> nodes;
        Window()->DescribeContent(&nodes);
        for (tagHfcAccessible& node : nodes) node.rect = Window()->ToDevice(node.rect);
        return nodes;
    }
    // The Tab stops, in order (a group of buttons is one).
    std::vector<tagHfcAccessible> Focusable() const {
        std::vector<tagHfcAccessible> focusable;
        for (const tagHfcAccessible& node : Described())
            if (node.tabStop) focusable.push_back(node);
        return focusable;
    }
    // Tab by real X input until the control has the focus; false when it went round without.
    bool TabTo(CHfcControl* control) {
        for (int i = 0; i < 200 && Window()->GetFocusedControl() != control; ++i) {
            CHfcControl* was = Window()->GetFocusedControl();
            if (!Xdo("key Tab") || !GtkWaitFor([&] { return Window()->GetFocusedControl() != was; }, 10000))
                return false;
        }
        return Window()->GetFocusedControl() == control;
    }
    tagHfcRect ContentBounds() const {
        const tagHfcRect c = m_cEditor.Gtk()->GetContentRect();
        return {0, 0, c.right - c.left, c.bottom - c.top};
    }
    static tagHfcRect Clipped(const tagHfcRect& r, const tagHfcRect& to) {
        return {std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
                std::min(r.bottom, to.bottom)};
    }
    // The point of the view where no control lies, for the wheel to scroll the page.
    bool Background(tagHfcPoint* point) const {
        const tagHfcRect v = View();
        const std::vector<tagHfcAccessible> nodes = Described();
        for (int y = v.top + 8; y < v.bottom - 8; y += 4)
            for (int x = v.left + 8; x < v.right - 8; x += 4) {
                const bool free = std::none_of(nodes.begin(), nodes.end(), [&](const tagHfcAccessible& n) {
                    return x >= n.rect.left - 6 && x < n.rect.right + 6 && y >= n.rect.top - 6 &&
                           y < n.rect.bottom + 6;
                });
                if (free) {
                    *point = {x, y};
                    return true;
                }
            }
        return false;
    }
    // Each control's object in the content's tree, with the control it stands for.
    struct tagShown {
        AtkObject* object;
        tagHfcRect rect;
    };
    std::vector<tagShown> Accessible() {
        const std::vector<tagHfcAccessible> nodes = Described();
        AtkObject* content = gtk_widget_get_accessible(m_cEditor.Area());
        std::vector<tagShown> shown;
        for (AtkObject* child : AccessibleControls(content)) {
            const char* name = atk_object_get_name(child);
            for (const tagHfcAccessible& node : nodes)
                if (name && node.name == name) shown.push_back({child, node.rect});
        }
        return shown;
    }
    static bool Showing(AtkObject* object) {
        AtkStateSet* states = atk_object_ref_state_set(object);
        const bool showing = atk_state_set_contains_state(states, ATK_STATE_SHOWING);
        g_object_unref(states);
        return showing;
    }

    tagScreen m_mScreen{};
    CRunningWindowManager m_cManager;
    CStrutPanel m_cPanel;
    CTestToolkitEditor m_cEditor;
    bool m_bSwallow = false;
    bool m_bPressSeen = false;
    tagHfcPoint m_mPressedAt{0, 0};
};

TEST_P(MainWindowFits, TheWindowFitsTheWorkAreaAndEveryControlIsReachedByTabAndClicked) {
    // The first start took its zoom from the desktop's text size, as far as the work area holds it,
    // and draws at the zoom times the display's scale.
    EXPECT_EQ(HfcGetWindowBackend()->GetFontResolution(), m_mScreen.dpi);
    EXPECT_EQ(HfcGetWindowBackend()->GetWindowScale(), m_mScreen.scale);
    EXPECT_EQ(Window()->GetZoom(), tagHfcScale::kUnit);
    EXPECT_EQ(Window()->GetDeviceScale(), tagHfcScale{tagHfcScale::kUnit * m_mScreen.scale});
    // The panel is off the work area, and the window, frame and all, inside it: smaller than its page.
    const int workHeight = (m_mScreen.height - kPanelHeight) / m_mScreen.scale;
    EXPECT_EQ(WorkArea().bottom - WorkArea().top, workHeight);
    EXPECT_TRUE(Inside(Frame(), WorkArea())) << Text(Frame());
    EXPECT_LT(View().bottom - View().top, ContentBounds().bottom)
        << "the page was not cut: nothing to scroll";
    EXPECT_EQ(View().right - View().left, ContentBounds().right) << "the page's width fits";
    int reached = 0;
    for (const char* page : {"PageSampleLib", "PageProgMemory", "PageGlobal"}) {
        SCOPED_TRACE(page);
        CHfcControl* tab = Control(page);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(TabTo(tab));
        const tagHfcRect tabRect = Window()->ToDevice(Window()->GetFocusRingRect());
        ASSERT_TRUE(ClickAt((tabRect.left + tabRect.right) / 2, (tabRect.top + tabRect.bottom) / 2, false));
        // The page turned: the focus on the tab shown (on Global, its sub-page's).
        ASSERT_TRUE(GtkWaitFor(
            [&] {
                tagHfcAccessible focused;
                return Window()->DescribeOne(Window()->GetFocusedControl(), &focused) &&
                       focused.role == EHfcRole::kPageTab && focused.checked && tab->GetIntValue() != 0;
            },
            10000));
        const std::vector<tagHfcAccessible> controls = Focusable();
        ASSERT_FALSE(controls.empty());
        for (const tagHfcAccessible& node : controls) {
            SCOPED_TRACE(node.name);
            ASSERT_TRUE(TabTo(node.control));
            // In view, ring and all, as far as the page holds it.
            const tagHfcRect ring =
                Clipped(Window()->ToDevice(Window()->GetFocusRingRect()), ContentBounds());
            EXPECT_TRUE(Inside(ring, View())) << Text(ring) << " out of " << Text(View());
            // A click at its centre by the X server's pointer lands on it.
            const tagHfcPoint centre{(node.rect.left + node.rect.right) / 2,
                                     (node.rect.top + node.rect.bottom) / 2};
            ASSERT_TRUE(ClickAt(centre.x, centre.y, true));
            EXPECT_EQ(m_mPressedAt.x, centre.x);
            EXPECT_EQ(m_mPressedAt.y, centre.y);
            ++reached;
        }
        // The lowest of the page's buttons that only take a state, clicked for real where Tab
        // brought it: it takes the focus from the click.
        const tagHfcAccessible* lowest = nullptr;
        for (const tagHfcAccessible& node : controls)
            if ((node.role == EHfcRole::kRadioButton || node.role == EHfcRole::kToggleButton ||
                 node.role == EHfcRole::kCheckBox) &&
                (!lowest || node.rect.bottom > lowest->rect.bottom))
                lowest = &node;
        ASSERT_NE(lowest, nullptr);
        ASSERT_TRUE(TabTo(lowest->control));
        ASSERT_TRUE(Xdo("key Escape"));
        ASSERT_TRUE(GtkWaitFor([&] { return Window()->GetFocusedControl() == nullptr; }, 10000));
        const tagHfcRect r = lowest->rect;
        ASSERT_TRUE(ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, false));
        EXPECT_TRUE(GtkWaitFor([&] { return Window()->GetFocusedControl() == lowest->control; }, 10000))
            << lowest->name;
    }
    EXPECT_GT(reached, 40);
}

TEST_P(MainWindowFits, TheWheelScrollsThePageWhereNoControlTakesIt) {
    const tagHfcRect t = PlaceOf(Control("PageProgMemory"));
    ASSERT_TRUE(ClickAt((t.left + t.right) / 2, (t.top + t.bottom) / 2, false));
    ASSERT_TRUE(GtkWaitFor([&] { return PlaceOf(Control("MemoryName1")).right > 0; }, 10000));
    // Over the page's background the wheel scrolls it down and back up.
    tagHfcPoint free{0, 0};
    ASSERT_TRUE(Background(&free));
    ASSERT_EQ(View().top, 0);
    ASSERT_TRUE(Xdo("mousemove --sync " + ScreenPoint(free.x, free.y) + " click 5"));
    ASSERT_TRUE(GtkWaitFor([&] { return View().top > 0; }, 10000));
    ASSERT_TRUE(Xdo("click 4"));
    ASSERT_TRUE(GtkWaitFor([&] { return View().top == 0; }, 10000));
    // Over a program's name the wheel steps the program, and the page stays.
    CHfcControl* field = Control("MemoryName1");
    ASSERT_NE(field, nullptr);
    tagHfcAccessible before;
    ASSERT_TRUE(Window()->DescribeOne(field, &before));
    const tagHfcRect r = PlaceOf(field);
    ASSERT_TRUE(Inside(r, View()));
    ASSERT_TRUE(
        Xdo("mousemove --sync " + ScreenPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2) + " click 4"));
    ASSERT_TRUE(GtkWaitFor(
        [&] {
            tagHfcAccessible now;
            return Window()->DescribeOne(field, &now) && now.text != before.text;
        },
        10000))
        << before.text;
    EXPECT_EQ(View().top, 0);
    // Narrower than the page, Shift and the wheel scroll it across.
    gtk_window_resize(m_cEditor.Toplevel(), 400, 300);
    ASSERT_TRUE(
        GtkWaitFor([&] { return View().right - View().left < 420 * m_mScreen.scale && Laid(); }, 10000));
    ASSERT_TRUE(Background(&free));
    ASSERT_EQ(View().left, 0);
    ASSERT_TRUE(
        Xdo("mousemove --sync " + ScreenPoint(free.x, free.y) + " keydown shift click 5 keyup shift"));
    EXPECT_TRUE(GtkWaitFor([&] { return View().left > 0; }, 10000));
    EXPECT_EQ(View().top, 0);
    // Never larger than the page and its menu bar.
    gtk_window_resize(m_cEditor.Toplevel(), 3000, 3000);
    GtkWaitFor([] { return false; }, 500);
    int width = 0, height = 0;
    gtk_window_get_size(m_cEditor.Toplevel(), &width, &height);
    const int s = m_mScreen.scale;
    EXPECT_LE(width, (ContentBounds().right + s - 1) / s);
    EXPECT_LE(height,
              (ContentBounds().bottom + s - 1) / s +
                  gtk_widget_get_allocated_height(HfcGtkGetMenuBarWidget(m_cEditor.App().GetMenuBar())));
}

TEST_P(MainWindowFits, TheAccessibilityIsToldWhatIsOutOfViewAndWhereEachControlIsAsThePageScrolls) {
    // A window of half the page's height: the page's lower half is out of view at first.
    gtk_window_resize(m_cEditor.Toplevel(), 700, 300);
    ASSERT_TRUE(GtkWaitFor([&] { return View().bottom < 320 * m_mScreen.scale && Laid(); }, 10000));
    std::vector<tagShown> shown = Accessible();
    ASSERT_FALSE(shown.empty());
    const auto check = [&](const char* when) {
        const tagHfcRect v = View();
        int out = 0;
        for (const tagShown& s : shown) {
            const bool inView = s.rect.left < v.right && s.rect.right > v.left && s.rect.top < v.bottom &&
                                s.rect.bottom > v.top;
            EXPECT_EQ(Showing(s.object), inView) << when << " " << atk_object_get_name(s.object);
            out += inView ? 0 : 1;
            // On the screen where the page shows it now, in the toolkit's pixels.
            gint x = 0, y = 0;
            atk_component_get_extents(ATK_COMPONENT(s.object), &x, &y, nullptr, nullptr, ATK_XY_SCREEN);
            const tagHfcRect content = m_cEditor.Gtk()->GetContentRect();
            EXPECT_EQ(x, content.left + s.rect.left / m_mScreen.scale) << when;
            EXPECT_EQ(y, content.top + s.rect.top / m_mScreen.scale) << when;
        }
        return out;
    };
    const int top = m_cEditor.Gtk()->GetContentRect().top;
    EXPECT_GT(check("at the top"), 0) << "some control should be out of view";
    gtk_adjustment_set_value(Vertical(), gtk_adjustment_get_upper(Vertical()));
    GtkWaitFor([] { return false; }, 100);
    EXPECT_LT(m_cEditor.Gtk()->GetContentRect().top, top) << "the content's place follows the scroll";
    EXPECT_GT(check("scrolled down"), 0) << "the tool bar should be out of view";
}

TEST_P(MainWindowFits, TheWindowComesBackWhereItWasLeft) {
    // A step of zoom by its keys, kept with the place.
    ASSERT_TRUE(Xdo("key ctrl+equal"));
    ASSERT_TRUE(
        GtkWaitFor([&] { return Window()->GetZoom() == 5 && Inside(Frame(), WorkArea()) && Laid(); }, 10000))
        << Window()->GetZoom() << ", frame " << Text(Frame());
    const tagHfcRect work = WorkArea();
    // The window is as tall as the work area: it can move only across, as far as the work area has
    // room beside it.
    const int room = (work.right - work.left) - (Frame().right - Frame().left);
    ASSERT_GT(room, 2) << Text(Frame());
    const int across = work.left + std::min(137, room / 2);
    const int x = across == Frame().left ? work.left : across, y = Frame().top;
    gtk_window_move(m_cEditor.Toplevel(), x, y);
    ASSERT_TRUE(GtkWaitFor([&] { return Frame().left == x && Frame().top == y; }, 10000)) << Text(Frame());
    const tagHfcRect left = Frame();
    // The program hears of the move from the window manager a moment after the frame moved.
    int heldX = 0, heldY = 0;
    EXPECT_TRUE(GtkWaitFor(
        [&] {
            m_cEditor.Host()->GetWindowPosition(heldX, heldY);
            return heldX == x && heldY == y;
        },
        10000))
        << heldX << "," << heldY;
    m_cEditor.Stop();
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    EXPECT_EQ(Frame().left, left.left) << Text(Frame());
    EXPECT_EQ(Frame().top, left.top) << Text(Frame());
    EXPECT_TRUE(Inside(Frame(), WorkArea())) << Text(Frame());
    EXPECT_EQ(Window()->GetZoom(), 5);
    EXPECT_EQ(Window()->GetDeviceScale(), tagHfcScale{5 * m_mScreen.scale});
}

void PrintTo(const tagScreen& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height << " at scale " << screen.scale;
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowFits, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<tagScreen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
