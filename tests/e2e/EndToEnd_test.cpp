// The whole editor end to end: the program's own application object on the real toolkit and
// backends, with a virtual MIDI wire in place of the system's and a simulated unit on it, and the
// null sink for its sound. It is driven only by real X input from xdotool, as a user would: the
// page tabs, bank B, a WAVE imported through the open dialog and another dropped on a bank from
// another program, the tempo typed and tapped, the preview played, the bank transmitted to the
// unit and received back. On the Program Memory page: a program stepped by the wheel, another
// chosen from the menu of programs, one memory dragged onto another, the eight transmitted and
// received back with another motion length, a memory copied through the Edit menu and pasted onto
// another. On the Global page: a controller chosen, its assignment typed and stepped, copied and
// pasted onto another; settings typed and chosen from a list; the global data transmitted and
// received. Last, all data saved, and the program quit through the save-changes question. At each
// step the screen is pictured (into the build's e2e-screens folder), checked to show the window as
// the program composed it, and regions of it are checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/audio/T2840AudioEngine.h"
#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840UndoHistory.h"
#include "app/midi/T2840MidiManager.h"
#include "app/screens/T2840BlockTransfer.h"
#include "app/screens/T2840ExtCtrlContainer.h"
#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840ProgramMemoryLayer.h"
#include "app/screens/T2840SampleLibrarianLayer.h"
#include "app/screens/T2840SystemLayer.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/controls/EfControlValueParameter.h"
#include "framework/core/EfStringTable.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/controls/HfcCtrlCharEditText.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcMemory.h"
#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "tests/support/ControlPlace.h"
#include "tests/support/ExceptionDisplay.h"
#include "tests/support/GtkToplevels.h"
#include "tests/support/Patience.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolkitEditor.h"
#include "tests/support/XInputScript.h"

extern char** environ;

namespace {

using namespace gtk_toplevels;
using Bytes = std::vector<uint8_t>;

constexpr int kPageTop = 87;
constexpr int kWaveFrames = 24000;  // half a second at 48 kHz
// The Global page's sub-pages start below its strip.
constexpr int kSubPageTop = 168;
constexpr int kCategories = CT2840ProgramMemoryData::kNumCategories;
// The controllers driven (by number, and the global parameter of each), and the settings.
constexpr int kFxDepth = 14, kFxDepthParameter = 36;
constexpr int kSlider = 15, kSliderParameter = 37;
constexpr int kPadParameter = 38;  // pad 1 of the XY pad
constexpr int kClock = 9, kClocks = 4, kGlobalChannel = 10;

// The test's sounds: 16-bit stereo at 48 kHz, a ramp on the left and its mirror on the right,
// different for each seed.
int16_t LeftOf(int frame, int seed) {
    return int16_t((frame * 37 + seed * 1000) % 30000 - 15000);
}
void WriteWave(const std::string& path, int seed) {
    Bytes data;
    for (int i = 0; i < kWaveFrames; ++i) {
        const int16_t l = LeftOf(i, seed), r = int16_t(-l);
        for (int16_t v : {l, r}) {
            data.push_back(uint8_t(v & 0xFF));
            data.push_back(uint8_t((uint16_t(v) >> 8) & 0xFF));
        }
    }
    Bytes file;
    auto str = [&](const char* s) { file.insert(file.end(), s, s + 4); };
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(uint8_t(v >> (8 * i)));
    };
    str("RIFF");
    le(uint32_t(36 + data.size()), 4);
    str("WAVE");
    str("fmt ");
    le(16, 4);
    le(1, 2);
    le(2, 2);
    le(48000, 4);
    le(48000 * 4, 4);
    le(4, 2);
    le(16, 2);
    str("data");
    le(uint32_t(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Another program's drag of a file (the test's drag source), started beside the main window.
class CDragSource {
public:
    CDragSource(const std::string& file, int x, int y) {
        std::string args[] = {ZQ7_DRAG_SOURCE_PATH, file, std::to_string(x), std::to_string(y)};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        if (posix_spawn(&m_iPid, argv[0], &actions, nullptr, argv, environ) != 0) m_iPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_iRead = fds[0];
        fcntl(m_iRead, F_SETFL, O_NONBLOCK);
    }
    ~CDragSource() {
        if (m_iPid > 0) {
            kill(m_iPid, SIGKILL);
            waitpid(m_iPid, nullptr, 0);
        }
        if (m_iRead >= 0) close(m_iRead);
    }
    CDragSource(const CDragSource&) = delete;
    CDragSource& operator=(const CDragSource&) = delete;
    // What it said so far; never waits.
    const std::string& Said() {
        char chunk[256];
        ssize_t n;
        while (m_iRead >= 0 && (n = read(m_iRead, chunk, sizeof chunk)) > 0) m_sSaid.append(chunk, size_t(n));
        return m_sSaid;
    }

private:
    pid_t m_iPid = -1;
    int m_iRead = -1;
    std::string m_sSaid;
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        std::filesystem::create_directories(ZQ7_E2E_SCREENS);
        m_sWaveA = m_cDir.PathOf("loop.wav");
        m_sWaveB = m_cDir.PathOf("dropped.wav");
        m_sDocument = m_cDir.PathOf("session.q7a");
        WriteWave(m_sWaveA, 1);
        WriteWave(m_sWaveB, 2);
    }

    // The program as its main() prepares it, on the real toolkit, with the unit on a virtual wire in
    // place of the system's MIDI and the null sink for the sound; the test runs it.
    void InstallEditor() {
        HfcMapLargeBuffersSeparately();
        ASSERT_NO_FATAL_FAILURE(m_cEditor.InstallToolkit({.nullSound = true}));
        m_cEditor.AddUnit();
    }

    // The program's objects, once the loop runs.
    static CT2840Host* Host() { return GetT2840Host(); }
    static CT2840MainWindow* Window() { return Host() ? Host()->GetMainWindow() : nullptr; }
    static CT2840MainContainer* Container() { return Window() ? Window()->GetMainContainer() : nullptr; }
    static CT2840SampleLibrarianLayer* Librarian() {
        return Container() ? dynamic_cast<CT2840SampleLibrarianLayer*>(Container()->GetPage(0)) : nullptr;
    }
    static CT2840SampleData* Bank(int bank) { return Host()->GetAllData()->GetSampleData(bank); }
    static unsigned long Xid() {
        return static_cast<CHfcGtkWindow*>(Window()->GetPlatformWindow())->GetXid();
    }
    // The main window is up, on the screen, with no other window (the toolkit's own hidden popups
    // apart).
    static bool MainWindowAlone() {
        int shown = 0;
        for (GtkWindow* w : Toplevels())
            shown += gtk_window_get_window_type(w) == GTK_WINDOW_TOPLEVEL ? 1 : 0;
        return Window() && shown == 1;
    }

    // The page shown below the tool bar.
    static CEfWindowLayer* CurrentPage() {
        return Container() ? Container()->GetPage(Container()->GetCurrentPage()) : nullptr;
    }
    // A control by name and the layer that holds it, in the layer or any a container shows.
    using tagPlace = tagControlPlace;
    static tagPlace Find(const char* name, CEfWindowLayer* within) { return FindControlPlace(name, within); }
    static tagPlace Found(const char* name, CEfWindowLayer* within = nullptr) {
        const tagPlace found = Find(name, within ? within : Container());
        EXPECT_NE(found.control, nullptr) << name;
        return found;
    }
    // A platform control's rectangle in window points.
    static tagHfcRect InWindow(CHfcControl* control, CEfWindowLayer* layer) {
        tagHfcRect r = control->GetRect();
        const tagHfcRect& at = layer->GetRect();
        return {r.left + at.left, r.top + at.top, r.right + at.left, r.bottom + at.top};
    }
    // The screen point (dx, dy) from the middle of a platform control of the layer.
    static std::string PointOf(CHfcControl* control, CEfWindowLayer* layer, int dx = 0, int dy = 0) {
        if (!control || !layer) return "0 0";
        const tagHfcRect r = InWindow(control, layer);
        tagHfcRect content;
        Window()->GetWindowRect(&content);
        return std::to_string(content.left + (r.left + r.right) / 2 + dx) + " " +
               std::to_string(content.top + (r.top + r.bottom) / 2 + dy);
    }
    // The screen point in the middle of a control shown anywhere in the window (or in a layer).
    static std::string At(const char* name, int dx = 0, int dy = 0, CEfWindowLayer* within = nullptr) {
        const tagPlace found = Found(name, within);
        return found.control ? PointOf(found.control->GetHfcControl(), found.layer, dx, dy) : "0 0";
    }
    // A click there. The pointer's move is not waited for: xdotool's wait never ends when the pointer
    // is there already, and the display takes the move before the click in any case.
    static std::string ClickAt(const char* name, CEfWindowLayer* within = nullptr) {
        return "mousemove " + At(name, 0, 0, within) + " click 1";
    }
    // The same for a control of the current page whose name the tool bar has too.
    static std::string ClickOnPage(const char* name) { return ClickAt(name, CurrentPage()); }
    // A click in a value field's number, which then takes the keyboard: its text removed, the
    // number typed and Return.
    static std::string TypeInto(const char* name, const std::string& number) {
        const tagPlace found = Found(name);
        auto* field = dynamic_cast<CEfControlValueParameter*>(found.control);
        EXPECT_NE(field, nullptr) << name;
        if (!field) return "";
        std::string keys = " key --delay 30 End";
        for (int i = 0; i < 4; ++i) keys += " BackSpace";
        for (char c : number) keys += std::string(" ").append(1, c);
        return "mousemove " + PointOf(field->GetNumberField()->GetHfcControl(), found.layer) + " click 1" +
               keys + " Return";
    }
    // A click on a value field's increment button.
    static std::string Increment(const char* name) {
        const tagPlace found = Found(name);
        auto* field = dynamic_cast<CEfControlValueParameter*>(found.control);
        EXPECT_NE(field, nullptr) << name;
        return field ? "mousemove " + PointOf(field->GetIncrementButton()->GetHfcControl(), found.layer) +
                           " click 1"
                     : "";
    }
    // The string of a key of the string table.
    static std::string StringOf(const char* key, int index) {
        const char* text = GetStringTable() ? GetStringTable()->GetString(key, index) : nullptr;
        return text ? text : "";
    }
    // An item of the label in a menu shown.
    static bool MenuItemShown(const std::string& label) { return FindMenuItem(label).second != nullptr; }
    // A click on the item of the label. As with ClickAt, the pointer's move is not waited for: the
    // menu takes the move (which selects the item) before the click.
    static std::string ClickMenuItem(const std::string& label) {
        const auto [w, item] = FindMenuItem(label);
        EXPECT_NE(item, nullptr) << label;
        return item ? "mousemove " + ScreenPointOf(w, item) + " click 1" : "";
    }
    // The Global page, its external controllers while they are shown, the global data.
    static CT2840GlobalContainer* GlobalPage() {
        return Container() ? dynamic_cast<CT2840GlobalContainer*>(Container()->GetPage(2)) : nullptr;
    }
    static CT2840ExtCtrlContainer* ExtCtrl() {
        CT2840GlobalContainer* page = GlobalPage();
        return page && page->GetCurrentPage() == CT2840GlobalContainer::kPageExtCtrl
                   ? page->GetExtCtrlContainer()
                   : nullptr;
    }
    static CT2840GlobalData* Global() { return Host()->GetAllData()->GetGlobalData(); }
    static int GlobalParameter(int parameter, int sub = -1) {
        return Global()->GetParameter(EfMakeId(parameter, sub, -1, -1, -1));
    }
    static Bytes GlobalBlock() {
        const tagT2840GlobalData& block = Global()->GetGlobalData();
        return Bytes(block.aucData, block.aucData + CSimulatedZq7Unit::kGlobalSize);
    }
    // A value field's number field as the text box it is, or null.
    static CHfcCtrlCharEditText* NumberField(const char* name) {
        auto* field = dynamic_cast<CEfControlValueParameter*>(Find(name, Container()).control);
        return field ? dynamic_cast<CHfcCtrlCharEditText*>(field->GetNumberField()->GetHfcControl())
                     : nullptr;
    }
    // A double click in a value field's number, which selects it to be typed over.
    static std::string DoubleClickNumber(const char* name) {
        const tagPlace found = Found(name);
        auto* field = dynamic_cast<CEfControlValueParameter*>(found.control);
        return field ? "mousemove " + PointOf(field->GetNumberField()->GetHfcControl(), found.layer) +
                           " click --repeat 2 --delay 60 1"
                     : "";
    }
    // The scroll text's field on the global settings, or null.
    static CHfcCtrlCharEditText* ScrollText() {
        CEfControl* control = Find("P.ScrText", Container()).control;
        return control ? dynamic_cast<CHfcCtrlCharEditText*>(control->GetHfcControl()) : nullptr;
    }
    // What a control shown in the window shows as text: a value field its number, a pop-up its
    // value's text, a text or a text button its text.
    static std::string TextOf(const char* name) {
        CEfControl* control = Find(name, Container()).control;
        char text[256] = "";
        if (auto* value = dynamic_cast<CEfControlValueParameter*>(control))
            value->GetNumberField()->GetText(text, sizeof text);
        else if (auto* popup = dynamic_cast<CEfControlPopupParameter*>(control))
            popup->GetValueText()->GetText(text, sizeof text);
        else if (auto* edit = dynamic_cast<CEfControlEditText*>(control))
            edit->GetText(text, sizeof text);
        else if (const void* shown = control ? control->GetHfcControl()->GetPtrValue() : nullptr)
            std::snprintf(text, sizeof text, "%s", static_cast<const char*>(shown));
        return text;
    }
    // What the clipboard holds of a type (empty for nothing); the image of a memory as its copy
    // puts it there, and of a controller's assignment.
    static Bytes OnClipboard(const char* type) {
        Bytes held;
        return T2840ReadClipboard(type, 64 * 1024, &held) ? held : Bytes();
    }
    static Bytes MemoryImage(int memory) {
        CT2840ProgramMemoryData* data = Host()->GetAllData()->GetProgramMemoryData(memory);
        Bytes image(size_t(data->GetBlockSize()));
        return data->GetBlockData(image.data(), int(image.size()), memory) ? image : Bytes();
    }
    static Bytes AssignmentImage(int controller) {
        tagT2840ExtAssignBlock block{};
        Bytes image(tagT2840ExtAssignBlock::kImageSize);
        return Global()->GetExtCtrlData(&block, controller) && block.ToImage(image.data(), int(image.size()))
                   ? image
                   : Bytes();
    }
    // The memory the Program Memory page has selected, and a memory's pad motion length.
    static int SelectedMemory() {
        auto* page = dynamic_cast<CT2840ProgramMemoryLayer*>(Container()->GetPage(1));
        return page ? page->GetSelectedMemory() : -1;
    }
    static int MotionOf(int memory) {
        return Host()->GetAllData()->GetProgramMemoryData(memory)->GetPadMotionLengthByMSec();
    }
    // A program memory's number and its block as the document holds them.
    static int ProgramOf(int memory) {
        return Host()->GetAllData()->GetProgramMemoryData(memory)->GetProgramNumber();
    }
    static Bytes MemoryBlock(int memory) {
        const tagT2840ProgramMemoryData& block =
            Host()->GetAllData()->GetProgramMemoryData(memory)->GetProgramMemoryData();
        return Bytes(block.aucData, block.aucData + CSimulatedZq7Unit::kProgramSize);
    }

    // The screen pictured once it shows the window as the program composed it (a busy machine may
    // not have shown the last change yet: false then, to be asked again); the picture of the
    // window's content is kept as the step's. Read from the display in the process: a blink of
    // the program's loop, where a whole-screen capture would hold it up.
    bool Picture(const std::string& step) {
        tagHfcRect content;
        Window()->GetWindowRect(&content);
        const CHfcBmp& frame = Window()->GetFrame();
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), content.left, content.top,
                                                     frame.GetWidth(), frame.GetHeight());
        if (!shot) return false;
        std::vector<uint32_t> pixels;
        const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
        const guchar* data = gdk_pixbuf_read_pixels(shot);
        bool same = true;
        for (int y = 0; y < frame.GetHeight(); ++y)
            for (int x = 0; x < frame.GetWidth(); ++x) {
                const guchar* p = data + y * stride + x * channels;
                const uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
                same = same && rgb == (frame.GetPixel(x, y) & 0xFFFFFF);
                pixels.push_back(rgb);
            }
        if (same) {
            Keep(shot, step);
            m_aLast = std::move(pixels);
        }
        g_object_unref(shot);
        return same;
    }
    // The screen pictured as it is over the window and the menus shown, for a step whose menu lies
    // over the window (the window's own frame is not what the screen shows then).
    void Snapshot(const std::string& step) {
        tagHfcRect content;
        Window()->GetWindowRect(&content);
        int left = content.left, top = content.top, right = content.right, bottom = content.bottom;
        for (GtkWindow* w : Toplevels()) {
            GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(w));
            if (gtk_window_get_window_type(w) != GTK_WINDOW_POPUP || !shown) continue;
            int x = 0, y = 0;
            gdk_window_get_origin(shown, &x, &y);
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + gdk_window_get_width(shown));
            bottom = std::max(bottom, y + gdk_window_get_height(shown));
        }
        GdkWindow* root = gdk_get_default_root_window();
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, gdk_window_get_width(root));
        bottom = std::min(bottom, gdk_window_get_height(root));
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, left, top, right - left, bottom - top);
        ASSERT_NE(shot, nullptr);
        Keep(shot, step);
        g_object_unref(shot);
    }
    // A step's picture kept as the run's next one.
    void Keep(GdkPixbuf* shot, const std::string& step) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d-", ++m_iPictures);
        const std::string path = std::string(ZQ7_E2E_SCREENS "/").append(name).append(step).append(".png");
        EXPECT_TRUE(gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr)) << path;
    }
    // A region of the last picture, in window points, as its pixels.
    std::vector<uint32_t> Region(int x, int y, int width, int height) const {
        std::vector<uint32_t> pixels;
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                pixels.push_back(m_aLast[size_t(y + row) * 700 + size_t(x + col)]);
        return pixels;
    }
    // The region of a control shown in the window (or in a layer) in the last picture.
    std::vector<uint32_t> ControlRegion(const char* name, CEfWindowLayer* within = nullptr) const {
        const tagPlace found = Found(name, within);
        if (!found.control) return {};
        const tagHfcRect r = InWindow(found.control->GetHfcControl(), found.layer);
        return Region(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    static int Distinct(const std::vector<uint32_t>& pixels) {
        std::vector<uint32_t> sorted = pixels;
        std::sort(sorted.begin(), sorted.end());
        return int(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }
    // The page below the tool bar in the last picture.
    std::vector<uint32_t> PageRegion() const { return Region(0, kPageTop, 700, 526 - kPageTop); }

    // A step of the script: waits until wait holds (asked again every 50 ms), then checks what it
    // shows once, then runs its input.
    static CXInputScript::tagStep Step(std::string name, std::function<bool()> wait,
                                       std::function<void()> check, std::function<std::string()> input) {
        return CXInputScript::Step(
            [wait = std::move(wait), check = std::move(check)] {
                if (!wait()) return false;
                if (check) check();
                return true;
            },
            std::move(input), std::move(name));
    }
    static std::function<std::string()> Input(std::string commands) {
        return [commands] { return commands; };
    }

    // The steps of a file dialog of the title: given the focus, a whole path typed into its name
    // field (the open dialog's location field first called up), then its button of the access key.
    static std::vector<CXInputScript::tagStep> TypePathInto(const char* title, const std::string& path,
                                                            bool open) {
        const std::string t = title;
        auto shown = [t] { return Shown(t.c_str()) != nullptr; };
        std::vector<CXInputScript::tagStep> steps = {
            Step(t + " shown", shown, nullptr, [t] { return FocusInput(Shown(t.c_str())); }),
            Step(
                t + " focused",
                [t] {
                    GtkWindow* w = Shown(t.c_str());
                    return w && gtk_window_is_active(w);
                },
                nullptr, Input(open ? "key ctrl+l" : "")),
            Step(
                t + " name field",
                [t] {
                    GtkWindow* w = Shown(t.c_str());
                    return w && EntryFocused(w);
                },
                nullptr, Input("key ctrl+a")),
            Step(t + " selected", shown, nullptr, Input(Typed(path))),
            Step(
                t + " typed",
                [t, path] {
                    GtkWindow* w = Shown(t.c_str());
                    return w && FocusedEntryText(w) == path && !PopupShown();
                },
                nullptr, Input(open ? "sleep 0.3 key alt+o" : "sleep 0.3 key alt+s")),
        };
        return steps;
    }
    // Where the main window's content last saw another program's drag, in screen points: taken
    // from an emission hook on the toolkit's drag motion (the window's own handler ends the
    // emission before any handler of ours).
    struct tagDragSeen {
        int x = -1, y = -1;
    };
    static gboolean OnDragMotion(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
        if (count < 4 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
        GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
        if (!MainToolkitWindow() || gtk_widget_get_toplevel(widget) != MainToolkitWindow()) return TRUE;
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
        if (!gtk_widget_get_has_window(widget)) {
            GtkAllocation box;
            gtk_widget_get_allocation(widget, &box);
            x += box.x;
            y += box.y;
        }
        auto* seen = static_cast<tagDragSeen*>(data);
        seen->x = x + g_value_get_int(&values[2]);
        seen->y = y + g_value_get_int(&values[3]);
        return TRUE;
    }
    // The point lies on the control shown in the window.
    static bool Over(const char* name, const tagDragSeen& point) {
        const tagPlace found = Found(name);
        if (!found.control) return false;
        const tagHfcRect r = InWindow(found.control->GetHfcControl(), found.layer);
        tagHfcRect content;
        Window()->GetWindowRect(&content);
        return point.x >= content.left + r.left && point.x < content.left + r.right &&
               point.y >= content.top + r.top && point.y < content.top + r.bottom;
    }
    // The last action the drag source says the window under its drag answered with; 0 for none.
    static int SaysAction(const std::string& said) {
        const size_t at = said.rfind("action ");
        return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + 7);
    }
    // The toolkit window of the main window.
    static GtkWidget* MainToolkitWindow() {
        return Window() && Window()->GetPlatformWindow()
                   ? static_cast<GtkWidget*>(Window()->GetPlatformWindow()->GetToolkitWindow())
                   : nullptr;
    }
    // A dialog over the main window (a question, a progress window), or null.
    static GtkWindow* Dialog() {
        for (GtkWindow* w : Toplevels())
            if (GTK_WIDGET(w) != MainToolkitWindow() && gtk_window_get_window_type(w) == GTK_WINDOW_TOPLEVEL)
                return w;
        return nullptr;
    }
    // The steps of answering a question by its button: the dialog given the focus, the button
    // clicked.
    static std::vector<CXInputScript::tagStep> Answer(const std::string& name, const std::string& button) {
        auto has = [button] { return Dialog() && FindButton(Dialog(), button); };
        return {
            Step(name + " asked", has, nullptr, [] { return FocusInput(Dialog()); }),
            Step(
                name + " focused", [has] { return has() && gtk_window_is_active(Dialog()); }, nullptr,
                [button] { return ClickOn(Dialog(), FindButton(Dialog(), button)); }),
        };
    }
    // The main window given the keyboard, as there is no window manager to give it.
    static std::string FocusMainWindow() { return "windowfocus --sync " + std::to_string(Xid()); }
    // Once the dialogs are gone, the main window given the keyboard again.
    static CXInputScript::tagStep FocusMain(const std::string& name) {
        return Step(
            name + ": main window again", [] { return MainWindowAlone(); }, nullptr, FocusMainWindow);
    }
    // The first step: the window up alone on its first page (check runs then), given the focus.
    static CXInputScript::tagStep WindowShown(std::function<void()> check = nullptr) {
        return Step(
            "shown", [] { return MainWindowAlone() && Librarian(); }, std::move(check), FocusMainWindow);
    }
    // The document saved under the path typed into the save dialog, and the main window focused
    // again.
    static std::vector<CXInputScript::tagStep> SaveAs(const std::string& path) {
        std::vector<CXInputScript::tagStep> steps = TypePathInto("Save ZQ7+ All Data File", path, false);
        steps.push_back(FocusMain("save"));
        return steps;
    }
    // Once the scroll text's field has taken a click: its text typed over, then the input given.
    static std::vector<CXInputScript::tagStep> TypeScrollText(const std::string& text,
                                                              const std::string& then) {
        return {Step(
                    "scroll text selected", [] { return ScrollText() && ScrollText()->IsEditing(); }, nullptr,
                    Input("key ctrl+a " + Typed(text))),
                Step(
                    "scroll text typed", [text] { return ScrollText()->GetEditText() == text; }, nullptr,
                    Input(then))};
    }
    // A memory's button dragged by the mouse onto another's (numbered from 1), as a hand drags it.
    static std::string DragMemory(int from, int onto) {
        const std::string to = "BtnMemory" + std::to_string(onto);
        return "mousemove --sync " + At(("BtnMemory" + std::to_string(from)).c_str()) +
               " mousedown 1 sleep 0.1 mousemove_relative --sync 2 8 " + "sleep 0.3 mousemove --sync " +
               At(to.c_str(), 0, -6) + " sleep 0.3 mousemove --sync " + At(to.c_str()) +
               " sleep 0.4 mouseup 1";
    }
    static void Add(std::vector<CXInputScript::tagStep>& steps, std::vector<CXInputScript::tagStep> more) {
        for (CXInputScript::tagStep& s : more) steps.push_back(std::move(s));
    }
    static std::string Title() {
        const char* title =
            MainToolkitWindow() ? gtk_window_get_title(GTK_WINDOW(MainToolkitWindow())) : nullptr;
        return title ? title : "";
    }

    // The program run while the script gives its input; its exit status. A fault ends the program
    // instead of hanging the test: every dialog goes, then the loop.
    static int RunScript(CT2840Application& application, CXInputScript& script,
                         std::vector<CXInputScript::tagStep> steps, int timeoutMs) {
        script.Start(std::move(steps), timeoutMs, [] {
            for (GtkWindow* t : Toplevels())
                if (!Window() || gtk_widget_get_toplevel(GTK_WIDGET(t)) !=
                                     Window()->GetPlatformWindow()->GetToolkitWindow())
                    gtk_window_close(t);
            if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->Quit();
        });
        const int status = application.Run({});
        script.Stop();
        return status;
    }
    // The name of the control the keyboard's focus is on, "" for none.
    static std::string FocusedName() {
        tagHfcAccessible node;
        CHfcControl* control = Window() ? Window()->GetFocusedControl() : nullptr;
        return control && Window()->DescribeOne(control, &node) ? node.name : "";
    }
    // The keys that take the focus from where it is to the control of the name: Tab to its group's
    // one stop, then the arrows inside the group (which choose, in a one-of group).
    static std::string TabsTo(const std::string& name) {
        std::vector<tagHfcAccessible> nodes;
        Window()->DescribeContent(&nodes);
        const auto at = [&](const std::string& wanted) {
            return std::find_if(nodes.begin(), nodes.end(),
                                [&](const tagHfcAccessible& n) { return n.name == wanted; });
        };
        const auto target = at(name);
        EXPECT_NE(target, nodes.end()) << name;
        if (target == nodes.end()) return "";
        const auto sameGroup = [&](const tagHfcAccessible& n) {
            return target->group != 0 && n.group == target->group && n.layer == target->layer && n.sensitive;
        };
        const auto found = at(FocusedName());
        const tagHfcAccessible* from = found == nodes.end() ? nullptr : &*found;
        // The member the arrows start from: the focused one in the group, else the group's stop.
        const tagHfcAccessible* entry = &*target;
        if (from && sameGroup(*from))
            entry = from;
        else if (!target->tabStop)
            for (const tagHfcAccessible& n : nodes)
                if (sameGroup(n) && n.tabStop) entry = &n;
        int presses = 0;
        if (entry != from) {
            std::vector<std::string> order;
            for (const tagHfcAccessible& node : nodes)
                if (node.tabStop) order.push_back(node.name);
            const auto start = std::find(order.begin(), order.end(), FocusedName());
            const auto to = std::find(order.begin(), order.end(), entry->name);
            EXPECT_NE(to, order.end()) << entry->name;
            if (to == order.end()) return "";
            const int n = int(order.size());
            const int first = start == order.end() ? -1 : int(start - order.begin());
            presses = ((int(to - order.begin()) - first) % n + n) % n;
        }
        int arrows = 0;
        if (entry != &*target) {
            std::vector<std::string> members;
            for (const tagHfcAccessible& n : nodes)
                if (sameGroup(n)) members.push_back(n.name);
            const int count = int(members.size());
            const int a = int(std::find(members.begin(), members.end(), entry->name) - members.begin());
            const int b = int(std::find(members.begin(), members.end(), name) - members.begin());
            arrows = ((b - a) % count + count) % count;
        }
        std::string keys = "key --delay 40";
        for (int i = 0; i < presses; ++i) keys += " Tab";
        for (int i = 0; i < arrows; ++i) keys += " Right";
        return presses + arrows ? keys : "";
    }
    // The last picture shows the focus ring, its two pixels in the section titles' colour two pixels
    // outside the control.
    bool ShowsFocusRing() const {
        const tagHfcRect ring = Window()->GetFocusRingRect();
        if (ring.right <= ring.left || m_aLast.empty()) return false;
        const int middle = (ring.top + ring.bottom) / 2;
        return Region(ring.left, middle, 2, 1) == std::vector<uint32_t>(2, 0xE6EAF0u) &&
               Region(ring.left + 2, middle, 1, 1) != std::vector<uint32_t>(1, 0xE6EAF0u);
    }

    CTestToolkitEditor m_cEditor;
    CTestTempDir m_cDir;
    std::string m_sWaveA, m_sWaveB, m_sDocument;
    std::vector<uint32_t> m_aLast;  // the last picture's pixels, 700 a row
    int m_iPictures = 0;
};

// The bank's audio as the unit holds it: big-endian 16-bit frames, left then right.
int16_t NativeLeft(const Bytes& data, int frame) {
    return int16_t((uint16_t(data[size_t(frame) * 4]) << 8) | data[size_t(frame) * 4 + 1]);
}
Bytes NativeOf(CT2840SampleData* bank) {
    Bytes data(size_t(bank->GetNativeSampleDataSize()));
    if (!data.empty() && !bank->GetNativeSampleData(data.data(), int(data.size()))) data.clear();
    return data;
}
// The bank holds the test's sound of the seed (from frame first on): as imported, its length the
// sound's; as the unit or a data file gives it back, the play range in the unit's form, the sound at
// its start.
::testing::AssertionResult HoldsWave(CT2840SampleData* bank, int seed, int first = 0, bool imported = true) {
    const int frames = bank->GetLoadedSampleFrameLength();
    if (imported ? frames != kWaveFrames : frames < kWaveFrames)
        return ::testing::AssertionFailure() << "frames " << frames;
    for (int i : {first, 1, 1000, kWaveFrames - 1})
        if (bank->GetAudioData(i, 0) != LeftOf(i, seed) || bank->GetAudioData(i, 1) != -LeftOf(i, seed))
            return ::testing::AssertionFailure() << "frame " << i << ": " << bank->GetAudioData(i, 0);
    return ::testing::AssertionSuccess();
}

TEST_F(EndToEndTest, AUserImportsPlaysTransmitsReceivesAndSavesABankWithRealInput) {
    ASSERT_NO_FATAL_FAILURE(InstallEditor());
    CSimulatedZq7Unit& unit = m_cEditor.Unit();

    std::vector<uint32_t> librarianPage, bankAButton;
    std::unique_ptr<CDragSource> dragSource;
    tagDragSeen dragSeen;
    int dragWaits = 0, dragRest = 0;
    // Another program's drag of the file, from beside the window.
    auto newDragSource = [&dragSource](const std::string& file) {
        tagHfcRect content;
        Window()->GetWindowRect(&content);
        dragSource = std::make_unique<CDragSource>(file, content.right + 20, content.top + 20);
        return std::string();
    };
    // Now and then a small move of a drag the window has not seen on its button yet (false).
    auto nudge = [&dragWaits] {
        if (++dragWaits % 10 == 0)
            g_spawn_command_line_async(
                dragWaits % 20 ? "xdotool mousemove_relative -- 1 0" : "xdotool mousemove_relative -- -1 0",
                nullptr);
        return false;
    };
    // The drag started on the source and carried onto the button.
    auto dragOnto = [](const char* button) {
        tagHfcRect content;
        Window()->GetWindowRect(&content);
        const std::string from = std::to_string(content.right + 50) + " " + std::to_string(content.top + 40);
        return "mousemove --sync " + from +
               " mousedown 1 sleep 0.1 mousemove_relative --sync 10 5 sleep 0.2 " +
               "mousemove_relative --sync -- -100 20 sleep 0.2 mousemove --sync " + At(button, -4) +
               " sleep 0.3 mousemove --sync " + At(button);
    };
    const guint dragMotion = g_signal_lookup("drag-motion", GTK_TYPE_WIDGET);
    const gulong dragHook = g_signal_add_emission_hook(dragMotion, 0, &OnDragMotion, &dragSeen, nullptr);
    Bytes transmitted;
    std::vector<int> programs;
    int chosenProgram = -1, chosenCategory = -1, channel = 0, clock = 0, padNumber = -1;
    std::vector<uint32_t> nameBefore, sliderLabel, fxDepthLabel, parameterLayer, channelField;
    std::vector<std::vector<uint32_t>> motionBefore;
    double tapped = 0;
    std::vector<CXInputScript::tagStep> steps = {
        // The window up: the unit chosen in the preferences, a transfer given all the time a busy
        // machine needs, and the window given the focus, as there is no window manager.
        Step(
            "start", [] { return Window() && Librarian() && Window()->GetPlatformWindow(); },
            [] {
                SelectSimulatedUnitPorts(*Host()->GetPreferencesData());
                // The user asks to be asked before anything is sent to the unit.
                Host()->GetPreferencesData()->SetWarnBeforeTransmit(true);
                if (CT2840MidiManager* manager = GetT2840MidiManager())
                    manager->SetMidiTimeout(int(kPatientMs));
            },
            FocusMainWindow),
        Step(
            "first picture", [this] { return MainWindowAlone() && Picture("sample-librarian"); },
            [&] {
                EXPECT_EQ(Container()->GetCurrentPage(), 0);
                librarianPage = PageRegion();
                bankAButton = ControlRegion("BtnSampleBankA");
                EXPECT_GT(Distinct(librarianPage), 8) << "the page is drawn";
            },
            [] { return ClickAt("PageProgMemory"); }),
        // The pages by their tabs.
        Step(
            "program memory page",
            [this] { return Container()->GetCurrentPage() == 1 && Picture("program-memory"); },
            [&] { EXPECT_NE(PageRegion(), librarianPage) << "another page is shown"; },
            [] { return ClickAt("PageGlobal"); }),
        Step(
            "global page", [this] { return Container()->GetCurrentPage() == 2 && Picture("global"); },
            [&] { EXPECT_NE(PageRegion(), librarianPage); }, [] { return ClickAt("PageSampleLib"); }),
        Step(
            "back to the librarian",
            [this] { return Container()->GetCurrentPage() == 0 && Picture("librarian-again"); },
            [&] { EXPECT_EQ(PageRegion(), librarianPage) << "the same page as before"; },
            [] { return ClickAt("BtnSampleBankB"); }),
        // Bank B, then a WAVE imported into it through the open dialog.
        Step(
            "bank B", [this] { return Host()->GetCurrentSampleBank() == 1 && Picture("bank-b"); },
            [&] {
                EXPECT_NE(ControlRegion("BtnSampleBankA"), bankAButton) << "bank A no longer shows chosen";
                EXPECT_EQ(Bank(1)->GetLoadedSampleFrameLength(), 0);
            },
            [] { return ClickAt("BtnWaveImport"); }),
    };
    auto add = [&steps](std::vector<CXInputScript::tagStep> more) { Add(steps, std::move(more)); };
    add(TypePathInto("Import", m_sWaveA, true));
    add({
        FocusMain("import"),
        Step(
            "imported", [this] { return MainWindowAlone() && HoldsWave(Bank(1), 1) && Picture("imported"); },
            [&] {
                EXPECT_TRUE(Host()->IsModified());
                EXPECT_GT(Distinct(ControlRegion("WaveGraph")), 2) << "the wave is drawn";
            },
            // The drag source beside the window.
            [&] { return newDragSource(m_sWaveB); }),
        // The second WAVE dragged from another program onto bank C's button.
        Step(
            "drag source shown", [&] { return dragSource->Said().find("ready") != std::string::npos; },
            nullptr, [&] { return dragOnto("BtnSampleBankC"); }),
        // Released once the window has seen the drag over bank C and the drag source has its
        // answer taking it (then after a moment's rest, as a hand does): a release before would be
        // a drop refused, or one where the pointer was before. The toolkit lets a move go while it
        // waits for the window's answer to the one before; while the window has not seen the
        // pointer on the button, the pointer is nudged there.
        Step(
            "dragged over bank C",
            [&] {
                return (Over("BtnSampleBankC", dragSeen) && SaysAction(dragSource->Said()) != 0) || nudge();
            },
            nullptr, Input("sleep 0.5 mouseup 1")),
        Step(
            "dropped on bank C", [&] { return HoldsWave(Bank(2), 2) && Picture("dropped"); },
            [&] {
                EXPECT_NE(dragSource->Said().find("ended 1"), std::string::npos) << dragSource->Said();
                EXPECT_TRUE(HoldsWave(Bank(1), 1)) << "bank B unchanged";
                EXPECT_EQ(Host()->GetCurrentSampleBank(), 2) << "the bank dropped on is shown";
            },
            [&] { return newDragSource(m_cDir.PathOf("gone.wav")); }),
        // Then a WAVE that is not there, dragged onto bank D's button and let go after a rest: the
        // window takes nothing, and the drag source hears so.
        Step(
            "second drag source shown", [&] { return dragSource->Said().find("ready") != std::string::npos; },
            nullptr, [&] { return dragOnto("BtnSampleBankD"); }),
        Step(
            "dragged over bank D",
            [&] { return Over("BtnSampleBankD", dragSeen) ? ++dragRest >= 20 : nudge(); }, nullptr,
            Input("mouseup 1")),
        Step(
            "refused on bank D", [&] { return dragSource->Said().find("ended") != std::string::npos; },
            [&] {
                const std::string said = dragSource->Said();
                EXPECT_NE(said.find("ended 0"), std::string::npos) << said;
                EXPECT_EQ(SaysAction(said), 0) << said;
                EXPECT_EQ(Bank(3)->GetLoadedSampleFrameLength(), 0);
                EXPECT_EQ(Host()->GetCurrentSampleBank(), 2) << "no bank chosen by the drag";
                EXPECT_EQ(Dialog(), nullptr) << "nothing to say";
            },
            [] { return ClickAt("BtnSampleBankB"); }),
        // The tempo typed: a click in its field, the caret to the end, the text there removed, the
        // new one typed and Return.
        Step(
            "bank B again", [] { return Host()->GetCurrentSampleBank() == 1; }, nullptr,
            [] {
                return ClickAt("SampleTempo") +
                       " key --delay 30 End Right Right Right Right Right BackSpace " +
                       "BackSpace BackSpace BackSpace BackSpace BackSpace 1 0 0 Return";
            }),
        Step(
            "tempo typed",
            [this] {
                return std::fabs(Bank(1)->GetOriginalTempo() - 100.0) < 0.01 && Picture("tempo-typed");
            },
            nullptr,
            // Tapped: five taps half a second apart are 120 beats a minute, give or take what a busy
            // machine makes of the intervals.
            [] { return "mousemove --sync " + At("BtnTapTempo") + " click --repeat 6 --delay 500 1"; }),
        Step(
            "tempo tapped",
            [&] {
                tapped = Bank(1)->GetOriginalTempo();
                return std::fabs(tapped - 100.0) > 0.01 && Picture("tempo-tapped");
            },
            [&] {
                EXPECT_GT(tapped, 90.0);
                EXPECT_LT(tapped, 135.0);
            },
            [] { return ClickAt("BtnWavePreview"); }),
        // The preview on the null sink: what it is given to play is the bank's audio.
        Step(
            "preview playing", [] { return Host()->GetAudioEngine()->IsSamplePlaying(); },
            [] {
                auto* sink = dynamic_cast<CHfcNullAudioOutput*>(Host()->GetAudioEngine()->GetAudioOutput());
                ASSERT_NE(sink, nullptr);
                ASSERT_TRUE(sink->IsRunning());
                sink->Pull(256);
                int same = 0;
                for (int i = 0; i < 256; ++i) same += sink->GetPulledValue(i, 0) == LeftOf(i, 1) ? 1 : 0;
                EXPECT_EQ(same, 256) << "the preview plays the bank from its start";
            },
            [] { return ClickAt("BtnWavePreview"); }),
        Step(
            "preview stopped",
            [this] { return !Host()->GetAudioEngine()->IsSamplePlaying() && Picture("preview-stopped"); },
            nullptr, [] { return ClickAt("BtnWaveTransmit"); }),
    });
    // The bank transmitted after the question: the unit holds the WAVE's audio.
    add(Answer("transmit", "Yes"));
    add({
        FocusMain("transmit"),
        Step(
            "transmitted",
            [&] {
                return MainWindowAlone() && !Host()->IsDialogShown() && !unit.GetBank(1).data.empty() &&
                       Picture("transmitted");
            },
            [&] {
                const CSimulatedZq7Unit::tagBank held = unit.GetBank(1);
                EXPECT_EQ(held.data, NativeOf(Bank(1)));
                ASSERT_GE(held.data.size(), size_t(kWaveFrames) * 4);
                int same = 0;
                for (int i = 0; i < kWaveFrames; ++i)
                    same += NativeLeft(held.data, i) == LeftOf(i, 1) ? 1 : 0;
                EXPECT_EQ(same, kWaveFrames) << "the unit holds the WAVE's audio";
                // The unit's copy changed at its first frame, to be seen when it comes back.
                transmitted = held.data;
                transmitted[0] = 0x12;
                transmitted[1] = 0x34;
                unit.SetBank(1, held.header, transmitted);
            },
            [] { return ClickAt("BtnWaveReceive"); }),
        Step(
            "received",
            [this] {
                return MainWindowAlone() && !Host()->IsDialogShown() &&
                       Bank(1)->GetAudioData(0, 0) == 0x1234 && Picture("received");
            },
            [&] { EXPECT_EQ(NativeOf(Bank(1)), transmitted); },
            // The main window has the keyboard again after the transfer's window; the memories.
            [] { return FocusMainWindow() + " " + ClickAt("PageProgMemory"); }),
        // A memory's program stepped by the wheel over its name, then memory 1 dragged onto memory 3.
        Step(
            "memories", [this] { return Container()->GetCurrentPage() == 1 && Picture("memories"); },
            [&] {
                for (int m = 0; m < 8; ++m) programs.push_back(ProgramOf(m));
            },
            [] { return "mousemove --sync " + At("MemoryName2") + " click 4"; }),
        Step(
            "program stepped", [&] { return ProgramOf(1) != programs[1] && Picture("program-stepped"); },
            [&] { programs[1] = ProgramOf(1); }, [] { return DragMemory(1, 3); }),
        Step(
            "memories exchanged",
            [&] {
                return ProgramOf(0) == programs[2] && ProgramOf(2) == programs[0] &&
                       Picture("memories-exchanged");
            },
            [&] {
                for (int m : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(ProgramOf(m), programs[size_t(m)]) << m;
                std::swap(programs[0], programs[2]);
                nameBefore = ControlRegion("MemoryName4");
                motionBefore = {ControlRegion("MotionLen5"), ControlRegion("MotionLen7")};
            },
            [] { return ClickAt("MemoryName4"); }),
        // Memory 4's program chosen from the menu of programs: a category four on from its own,
        // the second program there.
        Step(
            "menu of programs",
            [&] {
                const int category =
                    (CT2840ProgramMemoryData::NumberToCategory(ProgramOf(3)) + 4) % kCategories;
                if (!MenuItemShown(StringOf("ProgramCategory", category))) return false;
                chosenCategory = category;
                chosenProgram = 1;
                for (int c = 0; c < category; ++c)
                    chosenProgram += CT2840ProgramMemoryData::GetNumItemsInCategory(c);
                return true;
            },
            [this] { Snapshot("menu-of-programs"); },
            [&] { return ClickMenuItem(StringOf("ProgramCategory", chosenCategory)); }),
        Step(
            "programs of the category", [&] { return MenuItemShown(StringOf("ProgramName", chosenProgram)); },
            [this] { Snapshot("programs-of-the-category"); },
            [&] { return ClickMenuItem(StringOf("ProgramName", chosenProgram)); }),
        Step(
            "program chosen",
            [&] { return ProgramOf(3) == chosenProgram && !PopupShown() && Picture("program-chosen"); },
            [&] {
                EXPECT_EQ(Host()->GetAllData()->GetProgramMemoryData(3)->GetProgramCategory(),
                          chosenCategory);
                EXPECT_NE(ControlRegion("MemoryName4"), nameBefore) << "the new name is shown";
                EXPECT_EQ(TextOf("MemoryName4"), std::string("[")
                                                     .append(StringOf("ProgramCategory", chosenCategory))
                                                     .append("-2]  ")
                                                     .append(StringOf("ProgramName", chosenProgram)));
                for (int m : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(ProgramOf(m), programs[size_t(m)]) << m;
            },
            [] { return ClickOnPage("BtnTransmit"); }),
    });
    // The eight memories transmitted after the question: the unit holds the document's blocks.
    add(Answer("memories", "Yes"));
    add({
        FocusMain("memories"),
        Step(
            "memories transmitted",
            [&] {
                for (int m = 0; m < 8; ++m)
                    if (unit.GetProgram(m) != MemoryBlock(m)) return false;
                return MainWindowAlone() && !Host()->IsDialogShown() && Picture("memories-transmitted");
            },
            // The unit's memory 5 changed: another program, a pad motion of three seconds.
            [&] {
                CT2840ProgramMemoryData changed;
                Bytes block = unit.GetProgram(4);
                tagT2840ProgramMemoryData raw{};
                std::copy(block.begin(), block.end(), raw.aucData);
                changed.SetProgramMemoryData(&raw);
                changed.SetParameter(EfMakeId(0, -1, -1, -1, -1), chosenProgram + 3);
                changed.SetParameter(EfMakeId(6, -1, -1, -1, -1), 100);
                changed.SetParameter(EfMakeId(7, -1, -1, -1, -1), 600);
                ASSERT_EQ(changed.GetPadMotionLengthByMSec(), 3000);
                const tagT2840ProgramMemoryData& out = changed.GetProgramMemoryData();
                unit.SetProgram(4, Bytes(out.aucData, out.aucData + CSimulatedZq7Unit::kProgramSize));
            },
            [] { return ClickOnPage("BtnReceive"); }),
        // The eight received: the document holds the unit's blocks and shows memory 5's new length.
        Step(
            "memories received",
            [&] {
                return MainWindowAlone() && !Host()->IsDialogShown() && ProgramOf(4) == chosenProgram + 3 &&
                       Picture("memories-received");
            },
            [&] {
                for (int m = 0; m < 8; ++m) EXPECT_EQ(MemoryBlock(m), unit.GetProgram(m)) << m;
                EXPECT_EQ(MotionOf(4), 3000);
                EXPECT_NE(ControlRegion("MotionLen5"), motionBefore[0]) << "the new length is shown";
            },
            // The main window has the keyboard again after the transfer's window.
            [] { return FocusMainWindow() + " " + ClickAt("MotionLen5"); }),
        // Memory 7's motion length made memory 5's: memory 5 (chosen by a click on its length)
        // copied through the Edit menu, memory 7 chosen and the copy pasted with its shortcut.
        Step(
            "memory 5 chosen", [] { return SelectedMemory() == 4; }, nullptr, Input("key alt+e")),
        Step(
            "edit menu", [] { return MenuItemShown("Copy"); }, [this] { Snapshot("edit-menu"); },
            [] { return ClickMenuItem("Copy"); }),
        Step(
            "memory 5 copied", [] { return !PopupShown() && OnClipboard("ProgramMemory") == MemoryImage(4); },
            nullptr, [] { return ClickAt("MotionLen7"); }),
        Step(
            "memory 7 chosen", [] { return SelectedMemory() == 6; }, nullptr, Input("key ctrl+v")),
        Step(
            "motion length pasted", [this] { return MotionOf(6) == 3000 && Picture("motion-length-pasted"); },
            [&] {
                Bytes fifth = MemoryBlock(4), seventh = MemoryBlock(6);
                EXPECT_EQ(seventh, fifth) << "memory 7 is a copy of memory 5";
                EXPECT_EQ(ProgramOf(4), chosenProgram + 3) << "memory 5 unchanged";
                EXPECT_NE(ControlRegion("MotionLen7"), motionBefore[1]);
                EXPECT_EQ(TextOf("MotionLen7"), "3.0 sec");
                EXPECT_TRUE(Host()->IsModified());
            },
            [] { return ClickAt("PageGlobal"); }),
    });
    // The external controllers: the slider chosen in the selector, its control change typed and its
    // channel stepped on its parameter layer; its assignment copied onto the FX depth by the
    // shortcuts.
    add({
        Step(
            "external controllers",
            [this] {
                return Container()->GetCurrentPage() == 2 && ExtCtrl() && Picture("external-controllers");
            },
            [&] {
                sliderLabel = ControlRegion("A.Slider");
                fxDepthLabel = ControlRegion("A.FxDepth");
                parameterLayer = Region(360, kSubPageTop, 340, 526 - kSubPageTop);
            },
            [] { return ClickAt("A.Slider"); }),
        Step(
            "slider chosen",
            [this] {
                return Host()->GetCurrentExtCtrlController() == kSlider &&
                       ExtCtrl()->GetCurrentPage() == CT2840ExtCtrlContainer::kPageSlider &&
                       TextOf("C.Controller") == StringOf("ExtControllerName", kSlider) &&
                       Picture("slider-chosen");
            },
            [&] {
                EXPECT_NE(Region(360, kSubPageTop, 340, 526 - kSubPageTop), parameterLayer)
                    << "the slider's layer is shown";
            },
            // Its assignment switched on first when it is off.
            [] { return GlobalParameter(kSliderParameter, 0) ? std::string() : ClickAt("P.Enable"); }),
        Step(
            "slider on",
            [&] {
                CEfControl* number = Find("P.CcNumber", Container()).control;
                return GlobalParameter(kSliderParameter, 0) != 0 && number &&
                       number->GetHfcControl()->IsEnabled();
            },
            [&] { channel = GlobalParameter(kSliderParameter, 3); },
            [] { return TypeInto("P.CcNumber", "74"); }),
        Step(
            "control change typed",
            [this] {
                return GlobalParameter(kSliderParameter, 1) == 74 && TextOf("P.CcNumber") == "74" &&
                       TextOf("A.Slider") == "#074" && Picture("control-change-typed");
            },
            [&] { EXPECT_NE(ControlRegion("A.Slider"), sliderLabel) << "the selector shows the assignment"; },
            [] { return Increment("P.MidiCh"); }),
        Step(
            "channel stepped",
            [&] {
                return GlobalParameter(kSliderParameter, 3) == channel + 1 &&
                       TextOf("P.MidiCh") == std::to_string(channel + 2) && Picture("channel-stepped");
            },
            nullptr, Input("key ctrl+c")),
        Step(
            "slider copied", [] { return OnClipboard("ExtCtrlData") == AssignmentImage(kSlider); }, nullptr,
            [] { return ClickAt("A.FxDepth"); }),
        Step(
            "FX depth chosen",
            [] {
                return Host()->GetCurrentExtCtrlController() == kFxDepth &&
                       TextOf("C.Controller") == StringOf("ExtControllerName", kFxDepth);
            },
            nullptr, Input("key ctrl+v")),
        Step(
            "controller pasted",
            [this] {
                return GlobalParameter(kFxDepthParameter, 1) == 74 && TextOf("A.FxDepth") == "#074" &&
                       TextOf("P.CcNumber") == "74" && Picture("controller-pasted");
            },
            [&] {
                tagT2840ExtAssignBlock slider{}, fxDepth{};
                ASSERT_TRUE(Global()->GetExtCtrlData(&slider, kSlider));
                ASSERT_TRUE(Global()->GetExtCtrlData(&fxDepth, kFxDepth));
                EXPECT_EQ(Bytes(fxDepth.aucAssign, fxDepth.aucAssign + 4),
                          Bytes(slider.aucAssign, slider.aucAssign + 4));
                EXPECT_EQ(GlobalParameter(kFxDepthParameter, 3), channel + 1);
                EXPECT_EQ(GlobalParameter(kSliderParameter, 1), 74) << "the slider keeps its own";
                EXPECT_NE(ControlRegion("A.FxDepth"), fxDepthLabel);
            },
            [] { return DoubleClickNumber("P.CcNumber"); }),
        // The FX depth's control change double-clicked into: while it is typed into, the Edit menu
        // (opened by its access key, which types nothing) shows its items disabled, and Ctrl+X
        // neither cuts the assignment nor types its letter, so that Return keeps the number. Then
        // the same on pad 1's, on the XY pad's page.
        Step(
            "FX depth typed into",
            [] { return NumberField("P.CcNumber") && NumberField("P.CcNumber")->IsEditing(); }, nullptr,
            Input("key alt+e")),
        Step(
            "edit menu while typing", [] { return MenuItemShown("Cut"); },
            [this] {
                for (const char* item : {"Cut", "Copy", "Paste", "Clear"})
                    EXPECT_FALSE(gtk_widget_get_sensitive(FindMenuItem(item).second)) << item;
                EXPECT_EQ(NumberField("P.CcNumber")->GetEditText(), std::string("74"))
                    << "alt+e typed nothing";
                Snapshot("edit-menu-while-typing");
            },
            Input("key Escape")),
        Step(
            "edit menu closed", [] { return !PopupShown() && NumberField("P.CcNumber")->IsEditing(); },
            nullptr, Input("key ctrl+x Return")),
        Step(
            "FX depth kept", [] { return !NumberField("P.CcNumber")->IsEditing(); },
            [] {
                EXPECT_EQ(GlobalParameter(kFxDepthParameter, 1), 74) << "ctrl+x typed nothing";
                EXPECT_EQ(TextOf("P.CcNumber"), "74");
                EXPECT_EQ(OnClipboard("ExtCtrlData"), AssignmentImage(kSlider)) << "nothing was cut";
            },
            [] { return ClickAt("A.PadXY"); }),
        Step(
            "pad assign",
            [] {
                return ExtCtrl() && ExtCtrl()->GetCurrentPage() == CT2840ExtCtrlContainer::kPageXyPad &&
                       NumberField("P.P1.Cc#") && NumberField("P.P1.Cc#")->IsVisible();
            },
            [&] { padNumber = GlobalParameter(kPadParameter, 1); },
            [] { return DoubleClickNumber("P.P1.Cc#"); }),
        Step(
            "pad number typed into", [] { return NumberField("P.P1.Cc#")->IsEditing(); }, nullptr,
            Input("key ctrl+x Return")),
        Step(
            "pad number kept",
            [this] { return !NumberField("P.P1.Cc#")->IsEditing() && Picture("pad-number-kept"); },
            [&] {
                EXPECT_EQ(GlobalParameter(kPadParameter, 1), padNumber) << "ctrl+x typed nothing";
                EXPECT_EQ(TextOf("P.P1.Cc#"), std::to_string(padNumber));
            },
            [] { return ClickAt("PageGlblGlobal"); }),
        // The global settings: the MIDI channel typed, the clock chosen from its list, the scroll
        // text typed over.
        Step(
            "global settings",
            [this] {
                return GlobalPage()->GetCurrentPage() == CT2840GlobalContainer::kPageGlobal &&
                       Picture("global-settings");
            },
            [&] { channelField = ControlRegion("P.GlobalCh"); }, [] { return TypeInto("P.GlobalCh", "12"); }),
        Step(
            "global channel typed",
            [this] {
                return GlobalParameter(kGlobalChannel) == 11 && TextOf("P.GlobalCh") == "12" &&
                       Picture("global-channel-typed");
            },
            [&] { EXPECT_NE(ControlRegion("P.GlobalCh"), channelField); }, [] { return ClickAt("P.Clock"); }),
        Step(
            "clock list",
            [&] {
                clock = (GlobalParameter(kClock) + 1) % kClocks;
                return MenuShown() && MenuItemShown(StringOf("Clock", clock));
            },
            [this] { Snapshot("clock-list"); }, [&] { return ClickMenuItem(StringOf("Clock", clock)); }),
        Step(
            "clock chosen",
            [&] {
                return GlobalParameter(kClock) == clock && !PopupShown() &&
                       TextOf("P.Clock") == StringOf("Clock", clock) && Picture("clock-chosen");
            },
            nullptr, [] { return ClickAt("P.ScrText"); }),
    });
    add(TypeScrollText("E2E RUN", "key Return"));
    add({
        Step(
            "scroll text entered",
            [this] {
                char text[16] = "";
                Global()->GetDisplayText(text, sizeof text);
                return std::string(text) == "E2E RUN" && !ScrollText()->IsEditing() && Picture("scroll-text");
            },
            [] { EXPECT_TRUE(Host()->IsModified()); }, [] { return ClickOnPage("BtnTransmit"); }),
    });
    // The global data transmitted after the question: the unit holds the document's block. Then
    // the unit's changed and received: the document holds it and the settings show it.
    add(Answer("global", "Yes"));
    add({
        FocusMain("global"),
        Step(
            "global transmitted",
            [&] {
                return unit.GetGlobal() == GlobalBlock() && MainWindowAlone() && !Host()->IsDialogShown() &&
                       Picture("global-transmitted");
            },
            [&] {
                CT2840GlobalData changed;
                const Bytes held = unit.GetGlobal();
                tagT2840GlobalData raw{};
                std::copy(held.begin(), held.end(), raw.aucData);
                changed.SetGlobalData(&raw);
                changed.SetParameter(EfMakeId(kGlobalChannel, -1, -1, -1, -1), 2);
                changed.SetDisplayText("FROM UNIT");
                const tagT2840GlobalData& out = changed.GetGlobalData();
                unit.SetGlobal(Bytes(out.aucData, out.aucData + CSimulatedZq7Unit::kGlobalSize));
                channelField = ControlRegion("P.GlobalCh");
            },
            [] { return ClickOnPage("BtnReceive"); }),
        Step(
            "global received",
            [&] {
                return MainWindowAlone() && !Host()->IsDialogShown() && GlobalBlock() == unit.GetGlobal() &&
                       TextOf("P.ScrText") == "FROM UNIT" && TextOf("P.GlobalCh") == "3" &&
                       Picture("global-received");
            },
            [&] {
                EXPECT_NE(ControlRegion("P.GlobalCh"), channelField);
                EXPECT_EQ(GlobalParameter(kSliderParameter, 1), 74) << "the rest is the unit's, as sent";
            },
            [] { return FocusMainWindow() + " " + ClickAt("PageSampleLib"); }),
        Step(
            "librarian for the save", [] { return Container()->GetCurrentPage() == 0; }, nullptr,
            [] { return ClickAt("BtnSave"); }),
    });
    // All data saved under a new name; then a change, and the program quit through the question.
    add(SaveAs(m_sDocument));
    double tempo = 0;
    add({
        Step(
            "saved", [this] { return MainWindowAlone() && !Host()->IsModified() && Picture("saved"); },
            [this] {
                EXPECT_TRUE(std::filesystem::exists(m_sDocument));
                EXPECT_EQ(Title().rfind("session", 0), 0u) << Title();
            },
            [] { return ClickAt("BtnTempoInc"); }),
        Step(
            "changed", [&] { return Host()->IsModified() && Picture("changed"); },
            [&] {
                tempo = Bank(1)->GetOriginalTempo();
                EXPECT_NE(Title().find('*'), std::string::npos) << Title();
            },
            Input("key ctrl+q")),
    });
    add(Answer("quit", "Save"));

    CXInputScript script;
    const int status = RunScript(m_cEditor.App(), script, std::move(steps), 240000);
    g_signal_remove_emission_hook(dragMotion, dragHook);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(script.AllTaken()) << "stopped at step " << script.StepsTaken() << "; the drag source said: "
                                   << (dragSource ? dragSource->Said() : std::string())
                                   << "; the window saw the drag at " << dragSeen.x << ", " << dragSeen.y;

    // Errors from here on are the test's to see, in no window.
    CTestExceptionDisplay::End();
    // The file holds what the user saw last: the received bank with its last tempo, the dropped one.
    ASSERT_TRUE(std::filesystem::exists(m_sDocument));
    CT2840AllData saved;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&saved, m_sDocument.c_str()), 2);
    EXPECT_EQ(saved.GetSampleData(1)->GetAudioData(0, 0), 0x1234);
    EXPECT_TRUE(HoldsWave(saved.GetSampleData(1), 1, 1, false));
    EXPECT_NEAR(saved.GetSampleData(1)->GetOriginalTempo(), tempo, 0.01);
    EXPECT_TRUE(HoldsWave(saved.GetSampleData(2), 2, 0, false));
    // And the memories and the global data as they were left: memory 7 with memory 5's motion, the
    // global data the unit's.
    EXPECT_EQ(saved.GetProgramMemoryData(6)->GetPadMotionLengthByMSec(), 3000);
    const tagT2840GlobalData& global = saved.GetGlobalData()->GetGlobalData();
    EXPECT_EQ(Bytes(global.aucData, global.aucData + CSimulatedZq7Unit::kGlobalSize), unit.GetGlobal());
}

// Undo and Redo with real input: a full bank cleared by Delete on the Sample Librarian and given
// back by Ctrl+Z, the file saved after it the same as the file opened; Ctrl+Z while the scroll text
// is typed into gives the field back its text and leaves the document alone; Edit names the step
// Undo would take; a value stepped by its button, then Ctrl+Z, shows the value it had; a memory
// dragged onto another, then Ctrl+Z, shows both as they were.
TEST_F(EndToEndTest, UndoGivesBackWhatDeleteTypingAValueStepAndADragChangedWithRealInput) {
    ASSERT_NO_FATAL_FAILURE(InstallEditor());
    // The document: bank A a full bank of the test's sound, saved as the file the editor opens.
    {
        CT2840AllData doc;
        CT2840SampleData* bank = doc.GetSampleData(0);
        for (int f = 0; f < CT2840SampleData::kMaxFrames; ++f) {
            bank->SetAudioData(f, 0, LeftOf(f, 3));
            bank->SetAudioData(f, 1, -LeftOf(f, 3));
        }
        bank->SetSampleType(0);
        bank->SetLoadedSampleFrameLength(CT2840SampleData::kMaxFrames);
        CHfcFile file;
        ASSERT_TRUE(file.Open(m_sDocument.c_str(), 2));
        ASSERT_TRUE(doc.SaveToFile(&file) && file.Commit());
        file.Close();
    }
    std::ifstream in(m_sDocument, std::ios::binary);
    const Bytes opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(opened.empty());

    const auto full = [] { return Bank(0)->GetLoadedSampleFrameLength() == CT2840SampleData::kMaxFrames; };
    const auto holdsSound = [] {
        for (int f : {0, 1, 4321, CT2840SampleData::kMaxFrames - 1})
            if (Bank(0)->GetAudioData(f, 0) != LeftOf(f, 3)) return false;
        return true;
    };
    std::string scrollText;
    int channel = 0;
    std::vector<int> programs;
    std::vector<std::vector<uint32_t>> names;
    std::vector<CXInputScript::tagStep> steps = {
        WindowShown([this] { Host()->OnOpenFile(m_sDocument.c_str()); }),
        Step(
            "opened",
            [&] { return full() && holdsSound() && !Host()->IsModified() && Picture("undo-opened"); },
            nullptr, Input("key Delete")),
        Step(
            "cleared", [] { return Bank(0)->GetLoadedSampleFrameLength() == 0 && Host()->IsModified(); },
            [] { EXPECT_NE(Title().find('*'), std::string::npos) << Title(); }, Input("key alt+e")),
        Step(
            "edit menu names the step", [] { return MenuItemShown("Undo Clear"); },
            [this] {
                Snapshot("undo-edit-menu");
                EXPECT_TRUE(MenuItemShown("Redo"));
            },
            [] { return ClickMenuItem("Undo Clear"); }),
        Step(
            "given back", [&] { return full() && holdsSound() && !Host()->IsModified() && !PopupShown(); },
            [] { EXPECT_EQ(Title().find('*'), std::string::npos) << Title(); }, Input("key ctrl+shift+z")),
        Step(
            "redone", [] { return Bank(0)->GetLoadedSampleFrameLength() == 0 && Host()->IsModified(); },
            nullptr, Input("key ctrl+z")),
        Step(
            "undone again", [&] { return full() && holdsSound() && !Host()->IsModified(); }, nullptr,
            [] { return ClickAt("BtnSave"); }),
    };
    // A file named anew: a file given by name is not remembered for Save.
    const std::string savedPath = m_cDir.PathOf("again.q7a");
    auto add = [&steps](std::vector<CXInputScript::tagStep> more) { Add(steps, std::move(more)); };
    add(SaveAs(savedPath));
    add({
        Step(
            "saved",
            [&] {
                return MainWindowAlone() && !Host()->IsModified() && !Host()->GetFileLock() &&
                       std::filesystem::exists(savedPath);
            },
            [&] {
                std::ifstream again(savedPath, std::ios::binary);
                const Bytes saved((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
                EXPECT_EQ(saved, opened) << "the file saved after Undo is the file opened";
            },
            [] { return ClickAt("PageGlobal"); }),
        Step(
            "global page", [] { return GlobalPage() && Container()->GetCurrentPage() == 2; }, nullptr,
            [] { return ClickAt("PageGlblGlobal"); }),
        Step(
            "global settings",
            [&] {
                if (GlobalPage()->GetCurrentPage() != CT2840GlobalContainer::kPageGlobal || !ScrollText())
                    return false;
                scrollText = TextOf("P.ScrText");
                return true;
            },
            nullptr, [] { return ClickAt("P.ScrText"); }),
    });
    add(TypeScrollText("NOT KEPT", "key ctrl+z"));
    add({
        Step(
            "scroll text given back",
            [&] { return ScrollText()->IsEditing() && ScrollText()->GetEditText() == scrollText; },
            [] { EXPECT_FALSE(Host()->IsModified()); }, Input("key Return")),
        Step(
            "scroll text as it was",
            [&] {
                char text[16] = "";
                Global()->GetDisplayText(text, sizeof text);
                return !ScrollText()->IsEditing() && text == scrollText;
            },
            [&] {
                EXPECT_FALSE(Host()->GetUndoHistory()->CanUndo())
                    << "the name typed and given back took no step";
                channel = GlobalParameter(kGlobalChannel);
            },
            [] { return Increment("P.GlobalCh"); }),
        Step(
            "channel stepped",
            [&] {
                return GlobalParameter(kGlobalChannel) != channel &&
                       TextOf("P.GlobalCh") != std::to_string(channel + 1) &&
                       !(CHfcMouse::GetInstance() && CHfcMouse::GetInstance()->GetCapture());
            },
            [] { EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 1) << "the click is one step"; },
            Input("key ctrl+z")),
        Step(
            "channel given back",
            [&] {
                return GlobalParameter(kGlobalChannel) == channel &&
                       TextOf("P.GlobalCh") == std::to_string(channel + 1) && Picture("undo-channel");
            },
            nullptr, [] { return ClickAt("PageProgMemory"); }),
        // Memory 1 dragged by the mouse onto memory 3 exchanges them; Ctrl+Z shows each as it was.
        Step(
            "memories", [this] { return Container()->GetCurrentPage() == 1 && Picture("undo-memories"); },
            [&] {
                for (int m = 0; m < 8; ++m) programs.push_back(ProgramOf(m));
                names = {ControlRegion("MemoryName1"), ControlRegion("MemoryName3")};
                EXPECT_NE(programs[0], programs[2]) << "the drag would show nothing";
            },
            [] { return DragMemory(1, 3); }),
        Step(
            "memories dragged",
            [&] {
                // The regions are read from the last picture.
                return ProgramOf(0) == programs[2] && ProgramOf(2) == programs[0] &&
                       Picture("undo-memories-dragged") && ControlRegion("MemoryName1") != names[0];
            },
            [] { EXPECT_EQ(Host()->GetUndoHistory()->GetNumSteps(), 1) << "the exchange is one step"; },
            Input("key ctrl+z")),
        Step(
            "memories given back",
            [&] {
                for (int m = 0; m < 8; ++m)
                    if (ProgramOf(m) != programs[size_t(m)]) return false;
                return Picture("undo-memories-back") && ControlRegion("MemoryName1") == names[0] &&
                       ControlRegion("MemoryName3") == names[1];
            },
            nullptr, Input("key ctrl+q")),
    });

    CXInputScript script;
    EXPECT_EQ(RunScript(m_cEditor.App(), script, std::move(steps), 60000), 0);
    EXPECT_TRUE(script.AllTaken()) << "stopped at step " << script.StepsTaken();
}

// The editor from the keyboard alone, with real input: a bank chosen by the arrows, a sample
// imported through the open dialog, the tempo typed, a slice turned off and the beats chosen; a
// memory's program chosen from its menu by the Menu key; a Global value set, a controller chosen
// and its channel stepped; Preferences opened and closed; the document saved under a name. Each
// step shows the focus ring round its control, and the file holds what was done.
TEST_F(EndToEndTest, EveryTaskIsDoneFromTheKeyboardAloneWithRealInput) {
    ASSERT_NO_FATAL_FAILURE(InstallEditor());
    const auto focusedShown = [this](const char* name, const char* picture) {
        return FocusedName() == name && Window()->IsFocusRingShown() && Picture(picture);
    };
    const auto ringShown = [this] { EXPECT_TRUE(ShowsFocusRing()) << FocusedName(); };
    CT2840GlobalData* global = nullptr;
    int program = -1;
    std::vector<CXInputScript::tagStep> steps = {
        WindowShown(),
        Step(
            "focused", [] { return Window()->IsPlatformWindowActive(); }, nullptr,
            [] { return TabsTo("Bank A") + " Right"; }),
        Step(
            "bank B chosen",
            [&] { return Host()->GetCurrentSampleBank() == 1 && focusedShown("Bank B", "keys-bank-b"); },
            ringShown, [] { return TabsTo("Import sample") + " Return"; }),
    };
    auto add = [&steps](std::vector<CXInputScript::tagStep> more) { Add(steps, std::move(more)); };
    add(TypePathInto("Import", m_sWaveA, true));
    add({
        FocusMain("import"),
        Step(
            "imported", [this] { return MainWindowAlone() && HoldsWave(Bank(1), 1); }, nullptr,
            [] { return TabsTo("Loop") + " space"; }),
        // The loop's tempo and beats take input.
        Step(
            "a loop", [&] { return Bank(1)->GetSampleType() == 1 && FocusedName() == "Loop"; }, nullptr,
            [] { return TabsTo("Tempo"); }),
        Step(
            "on the tempo", [&] { return focusedShown("Tempo", "keys-tempo"); }, ringShown,
            Input("key --delay 40 9 5 Return")),
        Step(
            "tempo typed", [&] { return std::fabs(Bank(1)->GetOriginalTempo() - 95.0) < 0.01; }, nullptr,
            [] { return TabsTo("1 beat") + " Right"; }),
        Step(
            "two beats", [&] { return Bank(1)->GetBeat() == 1 && FocusedName() == "2 beats"; }, nullptr,
            [] { return TabsTo("Trigger 3") + " space"; }),
        Step(
            "slice 3 off",
            [&] { return Bank(1)->GetSliceTrigger(2) == 0 && focusedShown("Trigger 3", "keys-slice"); },
            ringShown, Input("key ctrl+Tab")),
        Step(
            "program memories", [&] { return Container()->GetCurrentPage() == 1; },
            [&] { program = ProgramOf(1); }, [] { return TabsTo("Memory 2 program") + " Menu"; }),
        Step(
            "menu of programs", [] { return PopupShown(); }, nullptr,
            Input("key --delay 80 Down Down Right Return")),
        Step(
            "program chosen", [&] { return !PopupShown() && ProgramOf(1) != program; }, nullptr,
            Input("key ctrl+Page_Down")),
        // The Global page's sub-pages in the order their tabs are drawn: the controllers' first.
        Step(
            "controllers",
            [&] {
                global = Host()->GetAllData()->GetGlobalData();
                return ExtCtrl() != nullptr && FocusedName() == "Ext. controllers";
            },
            nullptr, [] { return TabsTo("Bank A C2") + " Right"; }),
        Step(
            "a controller chosen",
            [] { return Host()->GetCurrentExtCtrlController() == 1 && FocusedName() == "Bank B C#2"; },
            nullptr, [] { return TabsTo("MIDI Channel") + " Up"; }),
        Step(
            "its channel stepped", [&] { return global->GetParameter(EfMakeId(23, 3, -1, -1, -1)) == 1; },
            nullptr, Input("key ctrl+Page_Down")),
        Step(
            "global settings",
            [&] {
                auto* page = GlobalPage();
                return page && page->GetCurrentPage() == CT2840GlobalContainer::kPageGlobal;
            },
            nullptr, [] { return TabsTo("Global MIDI Channel") + " End"; }),
        Step(
            "channel 16",
            [&] {
                return global->GetParameter(EfMakeId(kGlobalChannel, -1, -1, -1, -1)) == 15 &&
                       focusedShown("Global MIDI Channel", "keys-channel");
            },
            ringShown, Input("key alt+e e")),
        Step(
            "preferences", [] { return Shown("Preferences") != nullptr; }, nullptr,
            [] { return FocusInput(Shown("Preferences")); }),
        Step(
            "preferences focused",
            [] { return Shown("Preferences") && gtk_window_is_active(Shown("Preferences")); }, nullptr,
            Input("key Escape")),
        FocusMain("preferences"),
        Step(
            "back", [] { return !Shown("Preferences"); }, nullptr, Input("key ctrl+shift+s")),
    });
    add(SaveAs(m_sDocument));
    add({
        Step(
            "saved", [this] { return MainWindowAlone() && !Host()->IsModified(); }, nullptr,
            Input("key ctrl+q")),
    });

    CXInputScript script;
    EXPECT_EQ(RunScript(m_cEditor.App(), script, std::move(steps), 120000), 0);
    EXPECT_TRUE(script.AllTaken()) << "stopped at step " << script.StepsTaken() << " with the focus on "
                                   << FocusedName();
    // Errors from here on are the test's to see, in no window.
    CTestExceptionDisplay::End();
    // The file holds what the keys did.
    ASSERT_TRUE(std::filesystem::exists(m_sDocument));
    CT2840AllData saved;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&saved, m_sDocument.c_str()), 2);
    EXPECT_TRUE(HoldsWave(saved.GetSampleData(1), 1, 0, false));
    EXPECT_NEAR(saved.GetSampleData(1)->GetOriginalTempo(), 95.0, 0.01);
    EXPECT_EQ(saved.GetSampleData(1)->GetSampleType(), 1);
    EXPECT_EQ(saved.GetSampleData(1)->GetBeat(), 1);
    EXPECT_EQ(saved.GetSampleData(1)->GetSliceTrigger(2), 0);
    EXPECT_NE(saved.GetProgramMemoryData(1)->GetProgramNumber(), program);
    EXPECT_EQ(saved.GetGlobalData()->GetParameter(EfMakeId(kGlobalChannel, -1, -1, -1, -1)), 15);
    EXPECT_EQ(saved.GetGlobalData()->GetParameter(EfMakeId(23, 3, -1, -1, -1)), 1);
}

}  // namespace
