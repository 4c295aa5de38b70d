// The window behaviours on the real toolkit, driven with real X input (xdotool), read back from
// the screen (xwd) and with another program on the clipboard (xclip); the headless tests run the
// same behaviours on the in-memory window system.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindowLayer.h"
#include "platform/ui/gtk/HfcGtkClipboard.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "platform/ui/gtk/HfcGtkWindowBackend.h"
#include "tests/support/WindowBehaviour.h"
#include "tests/support/XwdImage.h"

// After the test framework's headers: the X headers define names they use.
#include <gdk/gdkx.h>

namespace {

class CGtkWindowDriver : public CWindowDriver {
public:
    // No window manager: the test gives the window the keyboard itself, once the server shows it.
    bool Focus(CHfcWindow* window) override {
        const std::string command =
            "windowfocus --sync " + std::to_string(Gtk(window)->GetXid()) + " 2>/dev/null";
        if (!Wait([&] { return Xdo(command); })) return false;
        return Wait([window] { return window->IsPlatformWindowActive(); });
    }
    void MoveTo(CHfcWindow* window, int x, int y) override { Xdo("mousemove --sync " + At(window, x, y)); }
    void Click(int button) override { Xdo("click " + std::to_string(button)); }
    void DoubleClick() override { Xdo("click --repeat 2 --delay 60 1"); }
    void Press(int button) override { Xdo("mousedown " + std::to_string(button)); }
    void Release(int button) override { Xdo("mouseup " + std::to_string(button)); }
    void Wheel(int delta) override { Xdo(delta > 0 ? "click 4" : "click 5"); }
    void Type(const std::vector<tagDriverKey>& keys) override {
        std::string names;
        for (const tagDriverKey& key : keys) names += std::string(" ") + key.name;
        Xdo("key" + names);
    }
    void Drag(CHfcWindow* window, int fromX, int fromY, int toX, int toY) override {
        // The drag runs in a nested loop of the program while xdotool moves the pointer beside it.
        Xdo("mousemove --sync " + At(window, fromX, fromY));
        g_spawn_command_line_async(
            ("xdotool mousedown 1 sleep 0.1 mousemove " + At(window, fromX + 10, fromY) +
             " sleep 0.2 mousemove " + At(window, (fromX + toX) / 2, toY) + " sleep 0.2 mousemove " +
             At(window, toX - 1, toY - 1) + " sleep 0.2 mousemove " + At(window, toX, toY) +
             " sleep 0.3 mouseup 1")
                .c_str(),
            nullptr);
    }
    void Pause(int ms) override {
        Wait([] { return false; }, ms);
    }
    bool Wait(const std::function<bool()>& done) override { return Wait(done, 8000); }
    uint32_t ScreenPixel(CHfcWindow* window, int x, int y) override {
        XwdImage image;
        if (!image.CaptureRoot()) return 0xDEADBEEF;
        tagHfcRect content;
        window->GetWindowRect(&content);
        return image.Rgb(content.left + x, content.top + y);
    }
    void OtherProgramTakesClipboard(const char* typeName) override {
        // xclip stays to serve the selection until another owner comes.
        const std::string command =
            std::string("printf 'ZQ7S forged' | xclip -selection clipboard -t ") + typeName + " -i";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

private:
    static bool Wait(const std::function<bool()>& done, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    static bool Xdo(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }
    static CHfcGtkWindow* Gtk(CHfcWindow* window) {
        return static_cast<CHfcGtkWindow*>(window->GetPlatformWindow());
    }
    static std::string At(CHfcWindow* window, int x, int y) {
        tagHfcRect content;
        window->GetWindowRect(&content);
        return std::to_string(content.left + x) + " " + std::to_string(content.top + y);
    }
};

class GtkWindowBehaviour : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallRealBackends();
        ASSERT_NE(dynamic_cast<CHfcGtkWindowBackend*>(HfcGetWindowBackend()), nullptr) << "no display";
        ASSERT_NE(dynamic_cast<CHfcGtkClipboard*>(HfcGetClipboardBackend()), nullptr);
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        CHfcDrag::Initialize();
        m_mBehaviour.Open();
    }
    void TearDown() override {
        m_mBehaviour.Close();
        m_mDriver.Pause(50);
        CHfcDrag::Uninitialize();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
        CHfcBackend<CHfcWindowBackend>::Install(nullptr);
        CHfcBackend<CHfcClipboardBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }
    CGtkWindowDriver m_mDriver;
    CWindowBehaviour m_mBehaviour{m_mDriver};
};

ZQ7_WINDOW_BEHAVIOUR_TESTS(GtkWindowBehaviour)

TEST_F(GtkWindowBehaviour, TimersAndPostedEventsGoOnWhileADragRuns) {
    CWindowBehaviour::CDragSource source("source", &m_mBehaviour.m_aLog);
    CWindowBehaviour::CDropTarget target("target", &m_mBehaviour.m_aLog);
    ASSERT_TRUE(source.Make(&m_mBehaviour.m_mControls, 20, 120, 40, 40));
    ASSERT_TRUE(target.Make(&m_mBehaviour.m_mControls, 120, 120, 40, 40));
    CHfcEventLoop* loop = HfcGetEventLoop();
    int ticksInDrag = 0;
    const uint32_t timer = loop->InstallTimer(10, [&] { ticksInDrag += source.m_bTracking ? 1 : 0; });
    // Events posted from another thread, every 20 ms, all along.
    class Receiver : public CHfcEventTarget {
    public:
        bool OnHfcEvent(const tagHfcEvent&) override {
            m_iDuringDrag += m_pSource->m_bTracking ? 1 : 0;
            return true;
        }
        CWindowBehaviour::CDragSource* m_pSource = nullptr;
        int m_iDuringDrag = 0;
    } receiver;
    receiver.m_pSource = &source;
    const uint64_t handle = receiver.RegisterEventTarget();
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop) {
            loop->PostEvent(HfcMakeEvent(1, 1, handle));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    m_mDriver.Drag(m_mBehaviour.m_pWindow, 30, 130, 130, 135);
    const bool done = m_mDriver.Wait([&] { return source.m_bDone; });
    stop = true;
    poster.join();
    loop->RemoveTimer(timer);
    ASSERT_TRUE(done);
    EXPECT_EQ(source.m_iEffect, 2);
    // The drag lasts most of a second: the timer and the posted events went on meanwhile.
    EXPECT_GT(ticksInDrag, 10);
    EXPECT_GT(receiver.m_iDuringDrag, 5);
    source.Destroy();
    target.Destroy();
}

// A layer of one colour over a part of the window.
class FilledLayer : public CHfcWindowLayer {
public:
    void Fill(uint32_t colour) {
        GetOffscreen()->SetBrushColor(colour);
        GetOffscreen()->ClearRect(0, 0, GetWidth(), GetHeight());
        GetOffscreen()->FillRect(0, 0, GetWidth(), GetHeight());
    }
};

// What the window's content paints is its frame, premultiplied, pixel for pixel.
void ExpectPaintedIsTheFrame(CHfcWindow* window, const char* step) {
    const int width = window->GetFrame().GetDeviceWidth(), height = window->GetFrame().GetDeviceHeight();
    cairo_surface_t* painted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(painted);
    static_cast<CHfcGtkWindow*>(window->GetPlatformWindow())->PaintContent(cr);
    cairo_destroy(cr);
    cairo_surface_flush(painted);
    const unsigned char* data = cairo_image_surface_get_data(painted);
    const int stride = cairo_image_surface_get_stride(painted);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = window->GetFrame().GetPixel(x, y), a = p >> 24;
            uint32_t expected = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                expected |= (((p >> shift) & 0xFF) * a + 127) / 255 << shift;
            const uint32_t got = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            if (got != expected && wrong++ == 0)
                ADD_FAILURE() << step << " at " << x << "," << y << std::hex << " frame " << p << " painted "
                              << got;
        }
    cairo_surface_destroy(painted);
}

// The window composes into the toolkit window's surface, which is painted as it stands where it
// is opaque (or, once the window is on the screen, from the copy the window system shares) and
// through a premultiplied copy where it is not: what is painted is the frame, premultiplied, as
// rectangles turn from translucent to opaque and back.
TEST_F(GtkWindowBehaviour, WhatIsPaintedIsTheFramePremultiplied) {
    auto* window = new CHfcWindow;
    ASSERT_TRUE(window->Create("Surface", 40, 40, 40, 30, 1, nullptr, nullptr, nullptr));
    ASSERT_NE(window->GetPlatformWindow()->GetSurface(), nullptr);
    EXPECT_EQ(&window->GetFrame(), window->GetPlatformWindow()->GetSurface());
    FilledLayer glass, page;
    ASSERT_TRUE(glass.Create(0, 0, 20, 30, window));
    ASSERT_TRUE(page.Create(20, 0, 20, 30, window));
    glass.Fill(0x80FF8040);
    page.Fill(0xFF102030);
    glass.Show(false);
    page.Show(false);
    const auto expectPainted = [&](const char* step) { ExpectPaintedIsTheFrame(window, step); };
    const auto steps = [&] {
        glass.Fill(0x80FF8040);
        page.Fill(0xFF102030);
        window->Update(nullptr);
        EXPECT_EQ(window->GetFrame().GetPixel(5, 5) >> 24, 0x80u);
        expectPainted("translucent beside opaque");
        glass.Fill(0xFF00FF00);
        tagHfcRect left{0, 0, 10, 30};
        window->Update(&left);
        expectPainted("a part of the translucent area made opaque");
        page.Fill(0x40FFFFFF);
        tagHfcRect right{25, 5, 40, 30};
        window->Update(&right);
        expectPainted("a part of the opaque area made translucent");
        glass.Fill(0xFF0000FF);
        page.Fill(0xFFFFFFFF);
        window->Update(nullptr);
        expectPainted("all opaque again");
    };
    steps();
    auto* gtk = static_cast<CHfcGtkWindow*>(window->GetPlatformWindow());
    EXPECT_FALSE(gtk->IsSharingPicture());
    window->Show();
    ASSERT_TRUE(m_mDriver.Wait([&] { return gtk->IsSharingPicture(); }));
    steps();
    // And the screen shows what was painted last.
    EXPECT_TRUE(m_mDriver.Wait([&] { return m_mDriver.ScreenPixel(window, 30, 20) == 0xFFFFFFu; }));
    EXPECT_EQ(m_mDriver.ScreenPixel(window, 5, 20), 0x0000FFu);
    // Zoomed (to a content of an odd device size), the frame is still the surface, painted alike.
    const tagHfcScale zoom{5};
    ASSERT_TRUE(window->SetDeviceScale(zoom));
    EXPECT_EQ(&window->GetFrame(), window->GetPlatformWindow()->GetSurface());
    EXPECT_EQ(window->GetFrame().GetDeviceHeight(), 38);
    // The shared picture, dropped with the old size, is made again by the first opaque update.
    steps();
    EXPECT_TRUE(gtk->IsSharingPicture());
    steps();
    EXPECT_TRUE(m_mDriver.Wait(
        [&] { return m_mDriver.ScreenPixel(window, zoom.Edge(30), zoom.Edge(20)) == 0xFFFFFFu; }));
    EXPECT_EQ(m_mDriver.ScreenPixel(window, zoom.Edge(5), zoom.Edge(20)), 0x0000FFu);
    glass.Destroy();
    page.Destroy();
    window->Destroy();
}

// An area the window composes under an opaque page comes known opaque and is painted from the
// surface without being looked at; an area with translucent pixels is still looked at and painted
// through the premultiplied copy: the frame, premultiplied, either way, unzoomed and zoomed.
TEST_F(GtkWindowBehaviour, AnAreaKnownOpaqueIsPaintedUnlookedAt) {
    auto* window = new CHfcWindow;
    ASSERT_TRUE(window->Create("Known", 40, 40, 40, 30, 1, nullptr, nullptr, nullptr));
    FilledLayer glass, page;
    ASSERT_TRUE(glass.Create(0, 0, 20, 30, window));
    ASSERT_TRUE(page.Create(20, 0, 20, 30, window));
    page.SetOpaque(true);
    glass.Show(false);
    page.Show(false);
    auto* gtk = static_cast<CHfcGtkWindow*>(window->GetPlatformWindow());
    // All opaque when first painted, so that the shared picture is made.
    glass.Fill(0xFF0000FF);
    page.Fill(0xFFFFFFFF);
    window->Update(nullptr);
    window->Show();
    ASSERT_TRUE(m_mDriver.Wait([&] { return gtk->IsSharingPicture(); }));
    for (int32_t quarters : {4, 5}) {
        ASSERT_TRUE(window->SetDeviceScale(tagHfcScale{quarters}));
        glass.Fill(0x80FF8040);
        page.Fill(0xFF102030);
        window->Update(nullptr);
        ExpectPaintedIsTheFrame(window, "the whole, translucent in part");
        int64_t scans = gtk->GetOpacityScans();
        page.Fill(0xFF405060);
        tagHfcRect inPage{22, 3, 40, 30};
        window->Update(&inPage);
        EXPECT_EQ(gtk->GetOpacityScans(), scans) << quarters;
        ExpectPaintedIsTheFrame(window, "inside the opaque page");
        glass.Fill(0x40FFFFFF);
        tagHfcRect across{10, 0, 30, 20};
        window->Update(&across);
        EXPECT_EQ(gtk->GetOpacityScans(), scans + 1) << quarters;
        ExpectPaintedIsTheFrame(window, "across the translucent layer");
        // Opaque pixels not promised so are found by looking, as before.
        glass.Fill(0xFF00FF00);
        tagHfcRect inGlass{0, 0, 20, 30};
        window->Update(&inGlass);
        EXPECT_EQ(gtk->GetOpacityScans(), scans + 2) << quarters;
        ExpectPaintedIsTheFrame(window, "opaque pixels of a layer not marked so");
    }
    EXPECT_TRUE(m_mDriver.Wait([&] {
        return m_mDriver.ScreenPixel(window, tagHfcScale{5}.Edge(8), tagHfcScale{5}.Edge(20)) == 0x00FF00u;
    }));
    glass.Destroy();
    page.Destroy();
    window->Destroy();
}

// The program draws without OpenGL: a window on the screen has the toolkit load no GL driver
// (which would cost the start-up its probing and the process tens of megabytes).
TEST_F(GtkWindowBehaviour, AWindowOnTheScreenLoadsNoGlDriver) {
    m_mDriver.Pause(200);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* driver : {"libGLX_mesa", "_dri.so", "libLLVM"})
            EXPECT_EQ(line.find(driver), std::string::npos) << line;
}

TEST_F(GtkWindowBehaviour, TheDisplaysBoundsAreThoseOfTheScreen) {
    tagHfcRect desktop{};
    ASSERT_TRUE(HfcGetWindowBackend()->GetDesktopRect(&desktop));
    // The X screen's whole size, with no panel taking a part of it (xvfb-run's is 1280 x 1024 but
    // for the whole binary's run, whose screen holds the window at scale 2).
    Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(desktop,
              (tagHfcRect{0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))}));
}

}  // namespace
