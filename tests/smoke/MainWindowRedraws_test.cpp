// The editor's main window shows each change as a whole redraw of it would, at the toolkit's scale
// 1 and 2: after each kind of change on each page (buttons turned on, values stepped, text typed,
// the wave graph, pages and sub-pages switched), made by real X input (xdotool), the window's
// pixels read back from the X server are those the window shows once it is drawn whole. A change
// draws only around what changed, and a window where nothing changes draws nothing. Each zoom step,
// typed by its keys, shows the pictures drawn for the zoom times the scale, pixel for pixel; at
// 150 % a click or the pointer in the middle of a control finds that control, the pointer's place
// asked for is the one its moves give, and a dragged bank's picture shows at the window's scale
// under the pointer where it pressed; a display changing its scale has the page drawn again once
// at the new one. The window runs on an X server of its own, whose screen holds it at scale 2 and
// 100 %.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/T2840AudioEngine.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840ExtCtrlContainer.h"
#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840ProgramMemoryLayer.h"
#include "app/screens/T2840SampleLibrarianLayer.h"
#include "app/screens/T2840SystemLayer.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "platform/core/HfcScale.h"
#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "tests/support/AccessibleControls.h"
#include "tests/support/ControlPlace.h"
#include "tests/support/GtkWaitFor.h"
#include "tests/support/ToolkitEditor.h"
#include "tests/support/XInputScript.h"

// After the toolkit's X headers.
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include "tests/support/GtkToplevels.h"

namespace {

// The screen of the test's own X server: the window and its menu bar at scale 2, and room beside.
constexpr int kScreenWidth = 1920, kScreenHeight = 1440;

// An X server started for the process, before the toolkit opens its display; it ends with the
// process (the toolkit's connection to it lasts as long).
bool StartOwnServer() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display's number once it takes clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

// A change made by the user, the program's state once it is made, and whether it redraws most of
// the window (a page switched) or only around what changed.
struct tagChange {
    const char* name;
    std::function<std::string()> input;
    std::function<bool()> made;
    bool whole;
};

class MainWindowRedraws : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        // Once the toolkit has a display (another suite before this one in the process) it keeps
        // it: the screen is then checked to hold the window.
        s_bToolkitOpen = gdk_display_get_default() != nullptr;
        if (!s_bServer && !s_bToolkitOpen) s_bServer = StartOwnServer();
    }

    void SetUp() override {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(s_bServer || s_bToolkitOpen) << "no X server of the test's own (Xvfb)";
        m_iScale = GetParam();
        ASSERT_NO_FATAL_FAILURE(m_cEditor.InstallToolkit({.scale = m_iScale, .nullSound = true}));
        // Started, the loop not run yet: every frame is counted, the first too.
        ASSERT_NO_FATAL_FAILURE(m_cEditor.Start());
        m_pHost = m_cEditor.Host();
        m_pWindow = m_cEditor.Window();
        m_pGtk = m_cEditor.Gtk();
        m_pArea = m_cEditor.Area();
        m_uDrawHook =
            g_signal_add_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), 0, &OnDraw, this, nullptr);
        ASSERT_TRUE(GtkWaitFor([&] { return gtk_widget_get_mapped(m_pArea) && m_iDraws > 0; }, 20000));
        ASSERT_EQ(gtk_widget_get_scale_factor(m_pArea), m_iScale);
        m_iPainted = m_iDraws;
        m_uAfterPaint = g_signal_connect(gtk_widget_get_frame_clock(m_pArea), "after-paint",
                                         G_CALLBACK(OnAfterPaint), this);
        m_uAllocated = g_signal_connect(m_pArea, "size-allocate", G_CALLBACK(OnAllocated), this);
        // The whole window on the screen, where it can be read back.
        Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        const int screenWidth = DisplayWidth(x, DefaultScreen(x)),
                  screenHeight = DisplayHeight(x, DefaultScreen(x));
        const GdkRectangle r = Content();
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && (r.x + r.width) * m_iScale <= screenWidth &&
                    (r.y + r.height) * m_iScale <= screenHeight)
            << "the screen (" << screenWidth << "x" << screenHeight << ") does not hold the window at scale "
            << m_iScale << ": run the suite in a process of its own";
        // Two banks of different sounds, for the wave graph to change between.
        for (int bank = 0; bank < 2; ++bank) {
            CT2840SampleData* sample = m_pHost->GetAllData()->GetSampleData(bank);
            for (int i = 0; i < 4800; ++i) {
                const int v = bank == 0 ? (i * 13) % 16000 - 8000 : ((i / 40) % 2 ? 12000 : -12000);
                sample->SetAudioData(i, 0, v);
                sample->SetAudioData(i, 1, -v / 2);
            }
            sample->SetLoadedSampleFrameLength(4800);
        }
        m_pHost->ResetUndoHistory();  // the changes the tests make start from these banks
        ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(m_pGtk->GetXid())));
        ASSERT_TRUE(GtkWaitFor([&] { return m_pWindow->IsPlatformWindowActive(); }, 20000));
    }

    void TearDown() override {
        if (m_uDrawHook) g_signal_remove_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), m_uDrawHook);
        if (m_uAfterPaint && m_pArea)
            g_signal_handler_disconnect(gtk_widget_get_frame_clock(m_pArea), m_uAfterPaint);
        if (m_uAllocated && m_pArea) g_signal_handler_disconnect(m_pArea, m_uAllocated);
        m_pArea = nullptr;
        m_pWindow = nullptr;
        m_pGtk = nullptr;
        m_pHost = nullptr;
        // The display stays the process's: the suites after this one in it find it as it was.
        m_cEditor.Stop();
    }

    // Every draw of the content, with the logical area it paints: that of each rectangle of its
    // clip, never of their bounds. Two small changes far apart may share a frame on a busy machine
    // and come apart on an idle one; the area drawn is the same.
    static gboolean OnDraw(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
        auto* self = static_cast<MainWindowRedraws*>(data);
        if (count < 2 || g_value_get_object(&values[0]) != self->m_pArea) return TRUE;
        auto* cr = static_cast<cairo_t*>(g_value_get_boxed(&values[1]));
        self->m_iDraws++;
        cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cr);
        if (rectangles->status == CAIRO_STATUS_SUCCESS) {
            for (int i = 0; i < rectangles->num_rectangles; ++i)
                self->m_iDrawnArea += int64_t(std::ceil(rectangles->rectangles[i].width)) *
                                      int64_t(std::ceil(rectangles->rectangles[i].height));
        } else {
            GdkRectangle clip{0, 0, 0, 0};
            gdk_cairo_get_clip_rectangle(cr, &clip);
            self->m_iDrawnArea += int64_t(clip.width) * clip.height;
        }
        cairo_rectangle_list_destroy(rectangles);
        return TRUE;
    }
    // A paint of the window is done: what it drew is on the X server once the toolkit's requests
    // before the next of ours are.
    static void OnAfterPaint(GdkFrameClock*, gpointer data) {
        auto* self = static_cast<MainWindowRedraws*>(data);
        self->m_iPainted = self->m_iDraws;
        self->m_bAllocatedUnpainted = false;
        self->m_mLastPaint = std::chrono::steady_clock::now();
    }
    // The content given a new size (the window system took a zoom step's resize): until the paint
    // that follows, the X server holds what was drawn at the old one.
    static void OnAllocated(GtkWidget*, GdkRectangle*, gpointer data) {
        auto* self = static_cast<MainWindowRedraws*>(data);
        self->m_bAllocatedUnpainted = true;
        self->m_iAllocations++;
    }

    static bool Xdo(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

    // The content's place on the screen, in the toolkit's (logical) pixels.
    GdkRectangle Content() const {
        GdkRectangle r{0, 0, gtk_widget_get_allocated_width(m_pArea),
                       gtk_widget_get_allocated_height(m_pArea)};
        gdk_window_get_origin(gtk_widget_get_window(m_pArea), &r.x, &r.y);
        return r;
    }
    CT2840MainContainer* Container() const { return m_pWindow->GetMainContainer(); }
    CT2840SampleLibrarianLayer* Librarian() const {
        return dynamic_cast<CT2840SampleLibrarianLayer*>(Container()->GetPage(0));
    }
    CT2840GlobalContainer* GlobalPage() const {
        return dynamic_cast<CT2840GlobalContainer*>(Container()->GetPage(2));
    }
    CT2840SampleData* Bank(int bank) const { return m_pHost->GetAllData()->GetSampleData(bank); }
    CT2840SampleData* CurrentBank() const { return Bank(Librarian()->GetSampleBankNumber()); }

    // The X screen's point in the middle of the control, in device pixels, as xdotool takes it:
    // the device pixel at the page's middle pixel, at the window's zoom times the toolkit's scale.
    std::string At(const char* name) const {
        const tagControlPlace found = FindControlPlace(name, Container());
        EXPECT_NE(found.control, nullptr) << name;
        if (!found.control) return "0 0";
        const tagHfcRect& r = found.control->GetHfcControl()->GetRect();
        const tagHfcRect& at = found.layer->GetRect();
        const GdkRectangle content = Content();
        const tagHfcScale& device = m_pWindow->GetDeviceScale();
        return std::to_string(content.x * m_iScale + device.Edge(at.left + (r.left + r.right) / 2)) + " " +
               std::to_string(content.y * m_iScale + device.Edge(at.top + (r.top + r.bottom) / 2));
    }
    // The control brought into view, as far as the view holds it.
    void Reveal(const char* name) {
        const tagControlPlace found = FindControlPlace(name, Container());
        ASSERT_NE(found.control, nullptr) << name;
        tagHfcRect r = found.control->GetHfcControl()->GetRect();
        const tagHfcRect& at = found.layer->GetRect();
        r = m_pWindow->ToDevice({at.left + r.left, at.top + r.top, at.left + r.right, at.top + r.bottom});
        m_pGtk->RevealArea(r);
        ASSERT_TRUE(Settled());
    }
    std::string ClickAt(const char* name) const { return "mousemove --sync " + At(name) + " click 1"; }

    // The text of the tooltip shown now (the first label of a pop-up window the toolkit shows); empty
    // while none shows.
    static std::string ShownTooltip() {
        std::string text;
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* l = toplevels; l && text.empty(); l = l->next) {
            GtkWidget* window = GTK_WIDGET(l->data);
            if (gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_POPUP &&
                gtk_widget_get_mapped(window))
                text = LabelIn(window);
        }
        g_list_free(toplevels);
        return text;
    }
    static std::string LabelIn(GtkWidget* widget) {
        if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
        std::string text;
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(
                GTK_CONTAINER(widget),
                [](GtkWidget* child, gpointer found) {
                    auto* out = static_cast<std::string*>(found);
                    if (out->empty()) *out = LabelIn(child);
                },
                &text);
        return text;
    }

    // The window has drawn what it was asked to and has drawn nothing more for a while; false when
    // it keeps drawing though nothing changes.
    bool Settled() {
        return GtkWaitFor(
            [&] {
                return m_iPainted == m_iDraws && !m_bAllocatedUnpainted && HoldsView() &&
                       std::chrono::steady_clock::now() - m_mLastPaint > std::chrono::milliseconds(500);
            },
            20000);
    }
    // The window system has given the window the size the toolkit lays its view out in: a window
    // growing with a zoom step may still have its old size there, and nothing of it be read back.
    bool HoldsView() const {
        GtkWidget* view = GTK_WIDGET(m_pGtk->GetScroller());
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(view, gtk_widget_get_toplevel(view), 0, 0, &x, &y);
        const tagHfcRect shown = m_pGtk->GetViewRect();
        Window root = 0;
        int wx = 0, wy = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        return XGetGeometry(gdk_x11_get_default_xdisplay(), m_pGtk->GetXid(), &root, &wx, &wy, &width,
                            &height, &border, &depth) &&
               int(width) >= x * m_iScale + (shown.right - shown.left) &&
               int(height) >= y * m_iScale + (shown.bottom - shown.top);
    }
    // The content's device pixels in view (all of it where the screen holds the window) as the X
    // server holds them, row by row from the view's top-left corner (ViewRect's, in the content).
    std::vector<uint32_t> ReadBack() const {
        GtkWidget* view = GTK_WIDGET(m_pGtk->GetScroller());
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(view, gtk_widget_get_toplevel(view), 0, 0, &x, &y);
        const tagHfcRect shown = m_pGtk->GetViewRect();
        const int width = shown.right - shown.left, height = shown.bottom - shown.top;
        Display* display = gdk_x11_get_default_xdisplay();
        XImage* image = XGetImage(display, m_pGtk->GetXid(), x * m_iScale, y * m_iScale, unsigned(width),
                                  unsigned(height), AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image) return pixels;
        pixels.reserve(size_t(width) * size_t(height));
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                pixels.push_back(uint32_t(XGetPixel(image, col, row)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    // The frame the window composed, as it stands.
    std::vector<uint32_t> Frame() const {
        const CHfcBmp& frame = m_pWindow->GetFrame();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < frame.GetHeight(); ++y)
            pixels.insert(pixels.end(), frame.GetRow(y), frame.GetRow(y) + frame.GetWidth());
        return pixels;
    }
    // The pixels of the window drawn whole, as it stands.
    std::vector<uint32_t> RedrawnWhole() {
        const int before = m_iPainted;
        gtk_widget_queue_draw(m_pArea);
        EXPECT_TRUE(GtkWaitFor([&] { return m_iPainted > before; }, 20000)) << "the window was not drawn";
        return ReadBack();
    }
    // How many pixels differ, and where, when any do.
    std::string Differences(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& whole) const {
        if (shown.size() != whole.size() || shown.empty()) return "the window could not be read back";
        const int width = m_pGtk->GetViewRect().right - m_pGtk->GetViewRect().left;
        int count = 0, left = width, top = 1 << 30, right = -1, bottom = -1;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == whole[i]) continue;
            const int x = int(i % size_t(width)), y = int(i / size_t(width));
            ++count;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        if (!count) return "";
        return std::to_string(count) + " device pixels differ, from " + std::to_string(left) + "," +
               std::to_string(top) + " to " + std::to_string(right) + "," + std::to_string(bottom);
    }

    int m_iScale = 1;
    CTestToolkitEditor m_cEditor;
    CT2840Host* m_pHost = nullptr;
    CT2840MainWindow* m_pWindow = nullptr;
    CHfcGtkWindow* m_pGtk = nullptr;
    GtkWidget* m_pArea = nullptr;
    gulong m_uDrawHook = 0, m_uAfterPaint = 0, m_uAllocated = 0;
    int m_iDraws = 0, m_iPainted = 0;
    bool m_bAllocatedUnpainted = false;
    int m_iAllocations = 0;
    int64_t m_iDrawnArea = 0;
    std::chrono::steady_clock::time_point m_mLastPaint = std::chrono::steady_clock::now();
    static bool s_bServer, s_bToolkitOpen;
};

bool MainWindowRedraws::s_bServer = false;
bool MainWindowRedraws::s_bToolkitOpen = false;

TEST_P(MainWindowRedraws, EveryChangeShowsAsTheWholeWindowDrawnAgain) {
    const auto memory = [this] {
        auto* memories = dynamic_cast<CT2840ProgramMemoryLayer*>(Container()->GetPage(1));
        return memories ? memories->GetSelectedMemory() : -1;
    };
    CT2840GlobalData* global = m_pHost->GetAllData()->GetGlobalData();
    const auto program = [this](int memory) {
        return m_pHost->GetAllData()->GetProgramMemoryData(memory)->GetProgramNumber();
    };
    const auto scrollText = [global] {
        char text[16] = "";
        global->GetDisplayText(text, sizeof text);
        return std::string(text);
    };
    const int secondProgram = program(1);
    double tempo = 0;
    int slice = 0;
    const tagChange changes[] = {
        {"bank B: its button and its wave graph", [&] { return ClickAt("BtnSampleBankB"); },
         [&] { return Librarian()->GetSampleBankNumber() == 1; }, false},
        {"bank A again", [&] { return ClickAt("BtnSampleBankA"); },
         [&] { return Librarian()->GetSampleBankNumber() == 0; }, false},
        {"loop: the buttons it enables", [&] { return ClickAt("BtnLoop"); },
         [&] { return CurrentBank()->GetSampleType() == 1; }, false},
        {"a beat button's glow", [&] { return ClickAt("BtnBeat4"); },
         [&] { return CurrentBank()->GetBeat() == 2; }, false},
        {"the tempo stepped",
         [&] {
             tempo = CurrentBank()->GetOriginalTempo();
             return ClickAt("BtnTempoInc");
         },
         [&] { return std::fabs(CurrentBank()->GetOriginalTempo() - tempo - 1.0) < 0.01; }, false},
        {"the tempo typed over",
         [&] { return ClickAt("SampleTempo") + " key --delay 30 Home shift+End 9 6 Return"; },
         [&] { return std::fabs(CurrentBank()->GetOriginalTempo() - 96.0) < 0.01; }, false},
        {"a slice switched",
         [&] {
             slice = CurrentBank()->GetSliceTrigger(1);
             return ClickAt("BtnTrigger2");
         },
         [&] { return CurrentBank()->GetSliceTrigger(1) != slice; }, false},
        {"the Program Memory page", [&] { return ClickAt("PageProgMemory"); },
         [&] { return Container()->GetCurrentPage() == 1; }, true},
        {"a memory chosen", [&] { return ClickAt("BtnMemory3"); }, [&] { return memory() == 2; }, false},
        {"a program stepped by the wheel",
         [&] { return "mousemove --sync " + At("MemoryName2") + " click 4"; },
         [&] { return program(1) != secondProgram; }, false},
        {"the Global page", [&] { return ClickAt("PageGlobal"); },
         [&] { return Container()->GetCurrentPage() == 2; }, true},
        {"a controller's sub-page", [&] { return ClickAt("A.Slider"); },
         [&] {
             return GlobalPage()->GetCurrentPage() == CT2840GlobalContainer::kPageExtCtrl &&
                    GlobalPage()->GetExtCtrlContainer()->GetCurrentPage() ==
                        CT2840ExtCtrlContainer::kPageSlider;
         },
         true},
        {"the settings' sub-page", [&] { return ClickAt("PageGlblGlobal"); },
         [&] { return GlobalPage()->GetCurrentPage() == CT2840GlobalContainer::kPageGlobal; }, true},
        // Home and End (the main keys and the keypad's) move the caret to the text's ends.
        {"the scroll text typed",
         [&] {
             return ClickAt("P.ScrText") +
                    " key --delay 30 ctrl+a C D Home B KP_Home A End E Home KP_End F Return";
         },
         [&] { return scrollText() == "ABCDEF"; }, false},
        {"the Sample Librarian page", [&] { return ClickAt("PageSampleLib"); },
         [&] { return Container()->GetCurrentPage() == 0; }, true},
    };
    const GdkRectangle content = Content();
    const int64_t whole = int64_t(content.width) * content.height;
    ASSERT_TRUE(Settled()) << "the window keeps drawing though nothing changes";
    for (const tagChange& change : changes) {
        SCOPED_TRACE(change.name);
        m_iDrawnArea = 0;
        ASSERT_TRUE(Xdo(change.input()));
        ASSERT_TRUE(GtkWaitFor([&] { return change.made() && m_iDrawnArea > 0; }, 20000))
            << "the change was not made and drawn";
        ASSERT_TRUE(Settled()) << "the window keeps drawing though nothing changes";
        if (!change.whole) {
            EXPECT_LT(m_iDrawnArea, whole / 2) << "only around what changed is drawn";
        }
        const std::vector<uint32_t> frame = Frame();
        const std::vector<uint32_t> shown = ReadBack();
        EXPECT_EQ(Differences(shown, RedrawnWhole()), "");
        EXPECT_EQ(Frame(), frame) << "the window changed while it was read back";
    }
}

// The keyboard's focus ring: two pixels of the section titles' colour two pixels outside the
// control, in device pixels at the toolkit's scale, the window showing what a whole redraw shows,
// and only the ring's edges drawn as it moves.
TEST_P(MainWindowRedraws, TheFocusRingShowsRoundTheFocusedControlAndMovesWithTab) {
    // The pointer off the window, so that nothing it hovers is drawn meanwhile.
    ASSERT_TRUE(
        Xdo("mousemove " + std::to_string(kScreenWidth - 1) + " " + std::to_string(kScreenHeight - 1)));
    ASSERT_TRUE(Settled()) << "the window keeps drawing though nothing changes";
    ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(m_pGtk->GetXid())));
    const GdkRectangle content = Content();
    const int64_t whole = int64_t(content.width) * content.height;
    // The window taking the keyboard gave its first control the focus, unringed: Tab moves on.
    for (const char* name : {"Save", "Receive all"}) {
        SCOPED_TRACE(name);
        m_iDrawnArea = 0;
        ASSERT_TRUE(Xdo("key Tab"));
        ASSERT_TRUE(GtkWaitFor([&] { return m_pWindow->IsFocusRingShown() && m_iDrawnArea > 0; }, 20000));
        ASSERT_TRUE(Settled());
        EXPECT_LT(m_iDrawnArea, whole / 20) << "only the ring's edges are drawn";
        tagHfcAccessible focused;
        ASSERT_TRUE(m_pWindow->DescribeOne(m_pWindow->GetFocusedControl(), &focused));
        EXPECT_EQ(focused.name, name);
        const std::vector<uint32_t> shown = ReadBack();
        EXPECT_EQ(Differences(shown, RedrawnWhole()), "");
        const tagHfcRect ring = m_pWindow->GetFocusRingRect();
        const int width = content.width * m_iScale, s = m_iScale;
        const auto pixel = [&](int x, int y) { return shown[size_t(y) * size_t(width) + size_t(x)]; };
        const int middle = (ring.top + ring.bottom) / 2 * s;
        // The ring's left edge, 2 logical pixels thick, then the gap: drawn at the device's pixels,
        // every one of them sharp (a frame stretched by the toolkit blends the outer ones).
        for (int d = 0; d < 2 * s; ++d) EXPECT_EQ(pixel(ring.left * s + d, middle), 0xE6EAF0u) << d;
        for (int d = 2 * s; d < 4 * s; ++d) EXPECT_NE(pixel(ring.left * s + d, middle), 0xE6EAF0u) << d;
        for (int d = 0; d < 2 * s; ++d)
            EXPECT_EQ(pixel((ring.left + ring.right) / 2 * s, (ring.bottom * s) - 1 - d), 0xE6EAF0u) << d;
    }
}

// The content's ATK object, once asked for its children, holds the controls shown and follows the
// pages: the tool bar's objects stay the same, a page's come back with it.
TEST_P(MainWindowRedraws, TheContentsAccessibleObjectHoldsTheControlsShownAndFollowsThePages) {
    AtkObject* area = gtk_widget_get_accessible(m_pArea);
    ASSERT_EQ(atk_object_get_role(area), ATK_ROLE_DRAWING_AREA);
    const auto child = [area](const std::string& name) -> AtkObject* {
        for (AtkObject* c : AccessibleControls(area)) {
            const char* n = atk_object_get_name(c);
            if (n && name == n) return c;
        }
        return nullptr;
    };
    AtkObject* open = child("Open");
    AtkObject* tempo = child("Tempo");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(atk_object_get_role(tempo), ATK_ROLE_SPIN_BUTTON);
    double value = 0;
    gchar* text = nullptr;
    atk_value_get_value_and_text(ATK_VALUE(tempo), &value, &text);
    EXPECT_EQ(value, std::floor(CurrentBank()->GetOriginalTempo() * 10) / 10);
    EXPECT_STREQ(text, "120.0");
    g_free(text);
    ASSERT_TRUE(Xdo(ClickAt("PageProgMemory")));
    ASSERT_TRUE(GtkWaitFor([&] { return child("Memory 1") && !child("Bank A"); }, 20000));
    EXPECT_EQ(child("Open"), open) << "the tool bar keeps its objects";
    ASSERT_TRUE(Xdo(ClickAt("PageSampleLib")));
    ASSERT_TRUE(GtkWaitFor([&] { return child("Bank A") && !child("Memory 1"); }, 20000));
    EXPECT_EQ(child("Tempo"), tempo) << "a page's objects come back with it";
}

// Each zoom step, reached by the View menu's keys typed for real: the page is drawn at the zoom
// times the toolkit's scale, what the window shows is what it shows drawn whole, and the tool bar's
// picture shows as the generator drew it for that scale, every device pixel of it (a picture of
// another scale stretched there would blend its edges).
TEST_P(MainWindowRedraws, EachZoomStepShowsThePicturesDrawnForItsScale) {
    ASSERT_TRUE(
        Xdo("mousemove " + std::to_string(kScreenWidth - 1) + " " + std::to_string(kScreenHeight - 1)));
    ASSERT_EQ(m_pWindow->GetZoom(), tagHfcScale::kUnit);
    struct tagStep {
        const char* keys;
        int zoom;
    };
    const tagStep steps[] = {{"ctrl+equal", 5}, {"ctrl+equal", 6}, {"ctrl+plus", 7},  {"ctrl+equal", 8},
                             {"ctrl+minus", 7}, {"ctrl+0", 4},     {"ctrl+minus", 3}, {"ctrl+0", 4}};
    for (const tagStep& step : steps) {
        const tagHfcScale device{step.zoom * m_iScale};
        SCOPED_TRACE(std::to_string(device.Percent()) + " %");
        ASSERT_TRUE(Xdo("key " + std::string(step.keys)));
        ASSERT_TRUE(GtkWaitFor([&] { return m_pWindow->GetZoom() == step.zoom; }, 20000)) << step.keys;
        ASSERT_TRUE(Settled()) << "the window keeps drawing though nothing changes";
        EXPECT_EQ(m_pWindow->GetDeviceScale(), device);
        EXPECT_EQ(m_pWindow->GetFrame().GetDeviceWidth(), device.Edge(700));
        // The window grows with the step when the window system gets to it, which may be after the
        // drawing has settled: the pixels are taken once what was shown, what is drawn whole and
        // the view agree on one size, with no new size between.
        std::vector<uint32_t> shown, whole;
        tagHfcRect view{0, 0, 0, 0};
        for (int tries = 0; tries < 20; ++tries) {
            const int allocations = m_iAllocations;
            shown = ReadBack();
            whole = RedrawnWhole();
            view = m_pGtk->GetViewRect();
            // A size the window system gave the window while it was read (or drawn whole) makes the
            // two reads of different drawings: read again.
            if (!shown.empty() && shown.size() == whole.size() && allocations == m_iAllocations &&
                shown.size() == size_t(view.right - view.left) * size_t(view.bottom - view.top))
                break;
            ASSERT_TRUE(Settled()) << "the window keeps drawing though nothing changes";
        }
        EXPECT_EQ(Differences(shown, whole), "");
        // The tool bar's background wherever no control lies over it (nor the focus ring round one).
        CHfcBmp picture;
        ASSERT_TRUE(picture.LoadPNG("BG_MainToolBar", device));
        CT2840SystemLayer* bar = Container()->GetSystemLayer();
        const tagHfcRect at = bar->GetRect();
        std::vector<tagHfcRect> covered;
        for (int i = 0; i < bar->EfGetControlCount(); ++i) {
            CHfcControl* control = bar->EfGetControl(i)->GetHfcControl();
            if (!control || !control->IsVisible()) continue;
            const tagHfcRect& r = control->GetRect();
            covered.push_back(m_pWindow->ToDevice(
                {at.left + r.left - 4, at.top + r.top - 4, at.left + r.right + 4, at.top + r.bottom + 4}));
        }
        const int across = view.right - view.left;
        ASSERT_EQ(shown.size(), size_t(across) * size_t(view.bottom - view.top))
            << "the view was not read back";
        int compared = 0, differ = 0;
        for (int y = 0; y < picture.GetDeviceHeight(); ++y)
            for (int x = 0; x < picture.GetDeviceWidth(); ++x) {
                const int cx = device.Edge(at.left) + x, cy = device.Edge(at.top) + y;
                if (cx < view.left || cx >= view.right || cy < view.top || cy >= view.bottom) continue;
                if (std::any_of(covered.begin(), covered.end(), [&](const tagHfcRect& r) {
                        return cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom;
                    }))
                    continue;
                ++compared;
                const uint32_t drawn = picture.GetRow(y)[x] & 0xFFFFFF;
                differ += shown[size_t(cy - view.top) * size_t(across) + size_t(cx - view.left)] != drawn;
            }
        EXPECT_GT(compared, device.Edge(700) * 8) << "too little of the picture was in view";
        EXPECT_EQ(differ, 0) << "of " << compared << " device pixels of the tool bar's picture";
    }
}

// At 150 % a click by real X input at the device pixel in the middle of each control works the
// control as the click at 100 % does, at the toolkit's scale 1 and 2.
TEST_P(MainWindowRedraws, AtOneAndAHalfAClickInTheMiddleOfAControlWorksIt) {
    ASSERT_TRUE(Xdo("key ctrl+equal ctrl+equal"));
    ASSERT_TRUE(GtkWaitFor([&] { return m_pWindow->GetZoom() == 6; }, 20000));
    ASSERT_TRUE(Settled());
    const auto memory = [this] {
        auto* memories = dynamic_cast<CT2840ProgramMemoryLayer*>(Container()->GetPage(1));
        return memories ? memories->GetSelectedMemory() : -1;
    };
    struct tagClick {
        const char* control;
        std::function<bool()> worked;
    };
    const tagClick clicks[] = {
        {"BtnSampleBankB", [&] { return Librarian()->GetSampleBankNumber() == 1; }},
        {"BtnLoop", [&] { return CurrentBank()->GetSampleType() == 1; }},
        {"BtnBeat4", [&] { return CurrentBank()->GetBeat() == 2; }},
        {"PageProgMemory", [&] { return Container()->GetCurrentPage() == 1; }},
        {"BtnMemory3", [&] { return memory() == 2; }},
        {"PageGlobal", [&] { return Container()->GetCurrentPage() == 2; }},
        {"PageSampleLib", [&] { return Container()->GetCurrentPage() == 0; }},
    };
    for (const tagClick& click : clicks) {
        SCOPED_TRACE(click.control);
        ASSERT_NO_FATAL_FAILURE(Reveal(click.control));
        ASSERT_TRUE(Xdo(ClickAt(click.control)));
        EXPECT_TRUE(GtkWaitFor(click.worked, 20000));
        ASSERT_TRUE(Settled());
    }
}

// At 150 % the pointer in the middle of a control shows that control's tooltip, at the toolkit's
// scale 1 and 2 (a point not turned into the content's pixels would find another control, or none).
TEST_P(MainWindowRedraws, AtOneAndAHalfTheTooltipIsThatOfTheControlUnderThePointer) {
    const std::string away = std::to_string(kScreenWidth - 1) + " " + std::to_string(kScreenHeight - 1);
    ASSERT_TRUE(Xdo("mousemove " + away + " key ctrl+equal ctrl+equal"));
    ASSERT_TRUE(GtkWaitFor([&] { return m_pWindow->GetZoom() == 6; }, 20000));
    ASSERT_TRUE(Settled());
    // The tool bar's controls with a tooltip, clear of the view's edges (where the toolkit's scroll
    // bars lie over the page).
    CT2840SystemLayer* bar = Container()->GetSystemLayer();
    const tagHfcRect at = bar->GetRect(), view = m_pGtk->GetViewRect();
    const tagHfcScale& device = m_pWindow->GetDeviceScale();
    const GdkRectangle content = Content();
    int shown = 0;
    for (int i = 0; i < bar->EfGetControlCount() && shown < 4; ++i) {
        CHfcControl* control = bar->EfGetControl(i)->GetHfcControl();
        tagHfcAccessible node;
        if (!control || !m_pWindow->DescribeOne(control, &node) || node.description.empty()) continue;
        const tagHfcRect& r = control->GetRect();
        const int x = device.Edge(at.left + (r.left + r.right) / 2),
                  y = device.Edge(at.top + (r.top + r.bottom) / 2);
        if (x < view.left + 40 || x >= view.right - 40 || y < view.top + 40 || y >= view.bottom - 40)
            continue;
        SCOPED_TRACE(node.name);
        ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(content.x * m_iScale + x) + " " +
                        std::to_string(content.y * m_iScale + y)));
        // Asked of the window where the pointer stands, as the toolkit asks once it rests there.
        gtk_widget_trigger_tooltip_query(m_pArea);
        EXPECT_TRUE(GtkWaitFor([&] { return ShownTooltip() == node.description; }, 20000)) << ShownTooltip();
        ++shown;
    }
    EXPECT_GE(shown, 2) << "too few of the controls have a tooltip";
}

// The pointer's place asked for, as a control asks it outside of its events, is the point its move
// gives, the device pixel the X server holds it at: an odd one at scale 2 too, which lies inside a
// pixel of the toolkit's, at 100 % and at 150 %.
TEST_P(MainWindowRedraws, ThePointersPlaceAskedForIsThePointItsMoveGives) {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    ASSERT_NE(mouse, nullptr);
    for (const int32_t zoom : {4, 6}) {
        SCOPED_TRACE(tagHfcScale{zoom}.Percent());
        if (zoom != m_pWindow->GetZoom()) {
            ASSERT_TRUE(Xdo("key ctrl+equal ctrl+equal"));
            ASSERT_TRUE(GtkWaitFor([&] { return m_pWindow->GetZoom() == zoom; }, 20000));
            ASSERT_TRUE(Settled());
        }
        const GdkRectangle content = Content();
        // Device pixels from the content's corner, odd and even, inside the view.
        for (const tagHfcPoint at : {tagHfcPoint{101, 77}, tagHfcPoint{240, 130}, tagHfcPoint{333, 41}}) {
            SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
            const tagHfcPoint expected{content.x + at.x, content.y + at.y};
            ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(content.x * m_iScale + at.x) + " " +
                            std::to_string(content.y * m_iScale + at.y)));
            ASSERT_TRUE(GtkWaitFor(
                [&] {
                    const tagHfcPoint moved = mouse->GetGlobalPoint();
                    return moved.x == expected.x && moved.y == expected.y;
                },
                20000))
                << "the move came at " << mouse->GetGlobalPoint().x << "," << mouse->GetGlobalPoint().y;
            tagHfcPoint asked{0, 0};
            ASSERT_TRUE(mouse->GetPoint(&asked));
            EXPECT_EQ(asked.x, expected.x);
            EXPECT_EQ(asked.y, expected.y);
        }
    }
}

// A bank's button dragged by real X input shows its picture under the pointer as the page shows it:
// at the window's scale (not its device pixels taken for the toolkit's, twice its size at scale 2),
// the pointer on the pixel of it that was pressed, read back from the X server while the button is
// held, at 100 % and at 150 %. The drag is then given up with Escape.
TEST_P(MainWindowRedraws, ADraggedBanksPictureShowsAtTheWindowsScaleWithThePointerWhereItPressed) {
    for (const int32_t zoom : {4, 6}) {
        SCOPED_TRACE(tagHfcScale{zoom}.Percent());
        if (zoom != m_pWindow->GetZoom()) {
            ASSERT_TRUE(Xdo("key ctrl+equal ctrl+equal"));
            ASSERT_TRUE(GtkWaitFor([&] { return m_pWindow->GetZoom() == zoom; }, 20000));
        }
        ASSERT_NO_FATAL_FAILURE(Reveal("BtnSampleBankB"));
        ASSERT_TRUE(Settled());
        const tagControlPlace found = FindControlPlace("BtnSampleBankB", Container());
        ASSERT_NE(found.control, nullptr);
        const tagHfcRect r = found.control->GetHfcControl()->GetRect(), at = found.layer->GetRect();
        const tagHfcScale& device = m_pWindow->GetDeviceScale();
        const int width = r.right - r.left, height = r.bottom - r.top;
        // Pressed at a page pixel of the button's, the device pixel it starts at; held and moved
        // past the drag's distance to a place on the toolkit's whole pixels.
        const tagHfcPoint pressed{9, 7};
        const GdkRectangle content = Content();
        const int pressX = content.x * m_iScale + device.Edge(at.left + r.left + pressed.x),
                  pressY = content.y * m_iScale + device.Edge(at.top + r.top + pressed.y);
        const int heldX = (pressX + 40) / m_iScale * m_iScale, heldY = (pressY + 30) / m_iScale * m_iScale;
        const auto icon = []() -> GtkWindow* {
            for (GtkWindow* w : gtk_toplevels::Toplevels())
                if (gtk_window_get_type_hint(w) == GDK_WINDOW_TYPE_HINT_DND) return w;
            return nullptr;
        };
        GdkRectangle shown{0, 0, 0, 0};
        std::vector<uint32_t> pixels, drawn;
        const auto read = [&] {
            GtkWindow* w = icon();
            if (!w) return false;
            GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w));
            gdk_window_get_origin(window, &shown.x, &shown.y);
            shown.width = gdk_window_get_width(window);
            shown.height = gdk_window_get_height(window);
            // The toolkit's own icon shows first, until the program's takes its place: the window
            // holds the program's once it has its picture's size.
            GtkWidget* picture = gtk_bin_get_child(GTK_BIN(w));
            int natural = 0;
            if (picture) gtk_widget_get_preferred_width(picture, nullptr, &natural);
            if (!picture || natural != shown.width || gtk_widget_get_allocated_width(picture) != shown.width)
                return false;
            // Not yet where the last move put it.
            if ((shown.x + shown.width) * m_iScale <= heldX || shown.x * m_iScale > heldX) return false;
            pixels.clear();
            Display* x = gdk_x11_get_default_xdisplay();
            XImage* image = XGetImage(x, GDK_WINDOW_XID(window), 0, 0, unsigned(shown.width * m_iScale),
                                      unsigned(shown.height * m_iScale), AllPlanes, ZPixmap);
            if (!image) return false;
            for (int row = 0; row < shown.height * m_iScale; ++row)
                for (int col = 0; col < shown.width * m_iScale; ++col)
                    pixels.push_back(uint32_t(XGetPixel(image, col, row)) & 0xFFFFFF);
            XDestroyImage(image);
            return true;
        };
        // The button as the page holds it once the press is taken, the picture's source.
        const auto pressedLook = [&] {
            const CHfcBmp* page =
                found.layer->GetOffscreen() ? found.layer->GetOffscreen()->GetBitmap() : nullptr;
            drawn.clear();
            const int across = device.Span(0, width), down = device.Span(0, height);
            for (int row = 0; page && row < down; ++row)
                for (int col = 0; col < across; ++col)
                    drawn.push_back(page->GetRow(device.Edge(r.top) + row)[device.Edge(r.left) + col] &
                                    0xFFFFFF);
        };
        CHfcMouse* mouse = CHfcMouse::GetInstance();
        ASSERT_NE(mouse, nullptr);
        const uint64_t captures = mouse->GetCaptureCount();
        CXInputScript script;
        const std::string held = std::to_string(heldX) + " " + std::to_string(heldY);
        script.Start(
            {CXInputScript::Step(
                 [] { return true; },
                 "mousemove --sync " + std::to_string(pressX) + " " + std::to_string(pressY) + " mousedown 1",
                 "pressed"),
             CXInputScript::Step(
                 [&] {
                     if (mouse->GetCaptureCount() == captures || m_iPainted != m_iDraws) return false;
                     pressedLook();
                     return true;
                 },
                 "mousemove " + std::to_string(pressX + 10) + " " + std::to_string(pressY + 8) +
                     " sleep 0.1 mousemove " + held,
                 "moved"),
             CXInputScript::Step([&] { return read(); }, "key Escape", "the picture shown"),
             CXInputScript::Step([&] { return !icon(); }, "mouseup 1", "the drag given up")},
            30000, [] { Xdo("key Escape mouseup 1"); }, [&] { return script.AllTaken() && !icon(); });
        ASSERT_TRUE(GtkWaitFor([&] { return !script.IsRunning(); }, 40000));
        ASSERT_FALSE(script.TimedOut());
        // The picture's device pixels at the window's scale: its size on the toolkit's whole pixels.
        const tagHfcScale image{device.iQuarters};
        const int deviceWidth = image.Span(0, width), deviceHeight = image.Span(0, height);
        EXPECT_EQ(shown.width, (deviceWidth + m_iScale - 1) / m_iScale);
        EXPECT_EQ(shown.height, (deviceHeight + m_iScale - 1) / m_iScale);
        // The pointer on the pressed pixel's device pixels, as near as the toolkit's pixels place it.
        const int hotX = heldX - shown.x * m_iScale, hotY = heldY - shown.y * m_iScale;
        EXPECT_GT(hotX, image.Edge(pressed.x) - m_iScale);
        EXPECT_LE(hotX, image.Edge(pressed.x));
        EXPECT_GT(hotY, image.Edge(pressed.y) - m_iScale);
        EXPECT_LE(hotY, image.Edge(pressed.y));
        // At 100 % the page's pixels of the button and the picture's are the same device pixels.
        if (zoom != tagHfcScale::kUnit) continue;
        ASSERT_EQ(drawn.size(), size_t(deviceWidth) * size_t(deviceHeight));
        ASSERT_EQ(pixels.size(), size_t(shown.width * m_iScale) * size_t(shown.height * m_iScale));
        int differ = 0;
        for (int row = 0; row < deviceHeight; ++row)
            for (int col = 0; col < deviceWidth; ++col)
                differ += drawn[size_t(row) * size_t(deviceWidth) + size_t(col)] !=
                          pixels[size_t(row) * size_t(shown.width * m_iScale) + size_t(col)];
        EXPECT_EQ(differ, 0) << "of " << deviceWidth * deviceHeight << " device pixels";
    }
}

// The display's scale changing under the window (1 to 2, or 2 to 1): the page is made again at
// the zoom times the new scale and drawn once, the window keeps the page's size in the toolkit's
// pixels, and what it shows is what it shows drawn whole.
TEST_P(MainWindowRedraws, TheWindowFollowsTheScaleOfItsDisplay) {
    ASSERT_TRUE(
        Xdo("mousemove " + std::to_string(kScreenWidth - 1) + " " + std::to_string(kScreenHeight - 1)));
    ASSERT_TRUE(Settled());
    const int other = 3 - m_iScale;
    const int wide = gtk_widget_get_allocated_width(m_pArea);
    m_iDrawnArea = 0;
    gdk_x11_display_set_window_scale(gdk_display_get_default(), other);
    m_iScale = other;
    ASSERT_TRUE(
        GtkWaitFor([&] { return gtk_widget_get_scale_factor(m_pArea) == other && m_iDrawnArea > 0; }, 20000));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_pWindow->GetDeviceScale(), tagHfcScale{tagHfcScale::kUnit * other});
    EXPECT_EQ(m_pWindow->GetFrame().GetDeviceWidth(), 700 * other);
    EXPECT_EQ(gtk_widget_get_allocated_width(m_pArea), wide);
    const GdkRectangle content = Content();
    EXPECT_LE(m_iDrawnArea, int64_t(content.width) * content.height) << "drawn more than once";
    const std::vector<uint32_t> shown = ReadBack();
    EXPECT_EQ(Differences(shown, RedrawnWhole()), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, MainWindowRedraws, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Scale" + std::to_string(info.param);
                         });

}  // namespace
