/*
 * Drives the application base class through a subclass that logs some of its hooks, on a headless
 * event loop. The tests cover command dispatch, which application is the instance, and how Run
 * fails or ends. The loop is shared through a global backend, so tests that depend on it set it
 * first.
 */
#include "platform/core/HfcAppBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"

namespace {

class CHookApp : public CHfcAppBase {
public:
    void OnCommandPreferences() override { m_sLog += "pref "; }
    void OnCommandFileClose() override { m_sLog += "clos "; }
    void OnCommandEditSelectAll() override { m_sLog += "sall "; }
    bool InitInstance() override { return m_bStart; }
    void ExitInstance() override {
        m_sLog += "exit ";
        CHfcAppBase::ExitInstance();
    }
    std::string m_sLog;
    bool m_bStart = true;
};

TEST(HfcAppBaseTest, DefaultCommandTable) {
    CHfcHeadlessEventLoop* loop = HfcInstallHeadlessEventLoop();
    CHookApp app;
    for (uint32_t id : {HfcFourCC("pref"), HfcFourCC("new "), HfcFourCC("open"), HfcFourCC("clos"),
                        HfcFourCC("save"), HfcFourCC("svas"), HfcFourCC("undo"), HfcFourCC("cut "),
                        HfcFourCC("copy"), HfcFourCC("past"), HfcFourCC("clea"), HfcFourCC("sall")})
        EXPECT_EQ(app.OnMacCommand(int(id)), CHfcAppBase::kHandled) << id;
    // Of the twelve commands only the three overridden hooks log, each once and in the order sent.
    EXPECT_EQ(app.m_sLog, "pref clos sall ");
    EXPECT_EQ(app.OnMacCommand(int(HfcFourCC("Zrad"))), CHfcAppBase::kNotHandled);
    EXPECT_FALSE(loop->IsQuitRequested());
    EXPECT_EQ(app.OnMacQuit(), 0);  // without a main window quit ends the loop
    EXPECT_TRUE(loop->IsQuitRequested());
}

TEST(HfcAppBaseTest, FirstApplicationStaysTheInstance) {
    CHookApp first;
    {
        CHookApp second;
        EXPECT_EQ(CHfcAppBase::GetInstance(), &first);
    }
    // Destroying the second application must not clear the pointer to the first.
    EXPECT_EQ(CHfcAppBase::GetInstance(), &first);
}

TEST(HfcAppBaseTest, RunFailsAtOnceWithoutLoopOrStart) {
    // m_bStart is still true here, so the missing loop alone makes Run return 1.
    CHfcBackend<CHfcEventLoop>::Install(nullptr);
    CHookApp app;
    EXPECT_EQ(app.Run({}), 1);
    HfcInstallHeadlessEventLoop();
    app.m_bStart = false;
    EXPECT_EQ(app.Run({}), 1);
    EXPECT_EQ(app.m_sLog, "") << "no clean-up after a failed start";
    // A quit request before the application has its own handler quits through the platform path.
    app.m_bStart = true;
    CHfcHeadlessEventLoop* loop = static_cast<CHfcHeadlessEventLoop*>(HfcGetEventLoop());
    // Installed before Run, which returns only once the loop ends; the timer then fires inside it.
    loop->InstallTimer(1, [loop] { loop->RequestQuit(); });
    EXPECT_EQ(app.Run({"a"}), 0);
    // The log was empty after both failed runs, so this one entry belongs to the run that started.
    EXPECT_EQ(app.m_sLog, "exit ");
    EXPECT_EQ(app.GetArguments(), std::vector<std::string>{"a"});
}

}  // namespace
