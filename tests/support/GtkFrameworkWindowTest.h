#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/core/EfApplication.h"
#include "framework/core/EfHost.h"
#include "framework/ui/EfWindow.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcDrag.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "platform/ui/gtk/HfcGtkWindowBackend.h"
#include "tests/support/GtkWaitFor.h"

// A framework window of one page on the real toolkit, driven with real X input from xdotool. There
// is no window manager under the virtual display, so the window is given the focus here. Derived
// tests open the window with their page in SetUp and close it in TearDown.
class GtkFrameworkWindowTest : public ::testing::Test {
protected:
    class CTestHost : public CEfHost {
    public:
        CTestHost() : CEfHost(false) {}
        int GetTimerInterval() override { return m_iTimerInterval; }
        // The windows' tick, for a window opened after it is set.
        int m_iTimerInterval = 30;
    };

    // The real backends, the input services, an application and a host. Skips without xdotool.
    void StartToolkit() {
        if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        HfcInstallRealBackends();
        ASSERT_NE(dynamic_cast<CHfcGtkWindowBackend*>(HfcGetWindowBackend()), nullptr) << "no display";
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        CHfcDrag::Initialize();
        m_pApplication = std::make_unique<CEfApplication>();
        RegistApplication(m_pApplication.get());
        ASSERT_TRUE(m_mHost.Create());
        m_bStarted = true;
    }
    // A window of width x height at (40, 40) showing page over background; make fills the page
    // once it is created. The window is shown and has the focus.
    void OpenWindow(const char* title, int width, int height, CEfWindowLayer* page, CHfcBmp* background,
                    const std::function<bool()>& make) {
        m_pWindow = new CEfWindow;
        m_pPage = page;
        ASSERT_TRUE(m_pWindow->Create(title, 40, 40, width, height, 1, nullptr, nullptr));
        ASSERT_TRUE(page->CEfWindowLayer::Create(0, 0, width, height, m_pWindow));
        page->SetBackground(background);
        ASSERT_TRUE(make());
        ASSERT_TRUE(m_pWindow->EfAddLayer(page, false));
        page->Show(false);
        page->Refresh(true);
        m_pWindow->Show();
        const std::string focus = "xdotool windowfocus --sync " + std::to_string(Xid()) + " 2>/dev/null";
        ASSERT_TRUE(WaitFor([&] { return std::system(focus.c_str()) == 0; }));
        ASSERT_TRUE(WaitFor([&] { return m_pWindow->IsPlatformWindowActive(); }));
    }
    // The window and its page, once the input under way is done; nothing when none is open.
    void CloseWindow() {
        if (m_cInput.joinable()) m_cInput.join();
        if (!m_pWindow) return;
        m_pWindow->PreDestroy();
        if (m_pPage) m_pPage->Destroy();
        m_pWindow->Destroy();
        m_pWindow = nullptr;
        m_pPage = nullptr;
    }
    // The window, then what StartToolkit made.
    void StopToolkit() {
        CloseWindow();
        WaitFor([] { return false; }, 50);
        if (!m_bStarted) return;
        m_mHost.Destroy();
        RegistApplication(nullptr);
        m_pApplication.reset();
        CHfcDrag::Uninitialize();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
        CHfcBackend<CHfcWindowBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    // Runs the program's loop until the condition holds or the time has passed.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
        return GtkWaitFor(condition, ms);
    }
    unsigned long Xid() const {
        return static_cast<CHfcGtkWindow*>(m_pWindow->GetPlatformWindow())->GetXid();
    }
    // xdotool in a thread of its own, so that the program's loop (or a drag's or a menu's own loop)
    // goes on taking the input.
    void Input(const std::string& commands) {
        if (m_cInput.joinable()) m_cInput.join();
        m_bInputDone = false;
        m_cInput = std::thread([this, commands] {
            if (std::system(("xdotool " + commands).c_str()) != 0) ADD_FAILURE() << "xdotool " << commands;
            m_bInputDone = true;
        });
    }
    bool InputDone() {
        return WaitFor([&] { return m_bInputDone.load(); }, 30000);
    }
    // Input, once it is done and a tick or more has shown what it changed.
    bool Run(const std::string& commands) {
        Input(commands);
        const bool done = InputDone();
        WaitFor([] { return false; }, 150);
        return done;
    }
    // The screen point of a point of the window's content.
    std::string At(int x, int y) const {
        tagHfcRect content;
        m_pWindow->GetWindowRect(&content);
        return std::to_string(content.left + x) + " " + std::to_string(content.top + y);
    }

    std::unique_ptr<CEfApplication> m_pApplication;
    CTestHost m_mHost;
    CEfWindow* m_pWindow = nullptr;
    CEfWindowLayer* m_pPage = nullptr;
    std::thread m_cInput;
    std::atomic<bool> m_bInputDone{false};
    bool m_bStarted = false;
};
