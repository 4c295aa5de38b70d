#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/midi/T2840ProgressDialog.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840UserPrompts.h"
#include "app/shell/T2840Host.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/midi/HfcMidi.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "tests/support/ExceptionDisplay.h"
#include "tests/support/Patience.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

// The program's host with its MIDI manager on a virtual wire, one simulated unit chosen in the
// preferences, and failures shown in headless message boxes.
//
// The program's waits are patient, so that however busy the machine, only a real fault runs them
// out. A case that is to end in a time-out shortens them: at once when nothing is to come from
// the start (ShortWaits), or the moment the unit holds back or spoils the reply that will not come
// (PrepareFor), so the waits before it stay patient.
class MidiTransferTest : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;
    using Unit = CSimulatedZq7Unit;
    static constexpr uint32_t kT284 = 0x54323834;
    // A wait that is to run out; the dump window's silence limit is 91 of its ticks.
    static constexpr int kFaultWaitMs = 20;
    static constexpr int kFaultTickMs = 1;

    void SetUp() override {
        HfcInstallHeadlessBackends();
        m_pDialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
        m_pScope = std::make_unique<CVirtualMidiScope>();
        m_pUnit = std::make_unique<Unit>(Wire());
        m_pHost = std::make_unique<CT2840Host>(false);
        ASSERT_TRUE(m_pHost->Create());
        CT2840PreferencesData* prefs = m_pHost->GetPreferencesData();
        ASSERT_NE(prefs, nullptr);
        SelectSimulatedUnitPorts(*prefs);
        ASSERT_NE(Manager(), nullptr);
        Manager()->SetMidiTimeout(static_cast<int>(kPatientMs));
        Manager()->SetDetectTimeout(static_cast<int>(kPatientMs));
        Manager()->SetDumpTickPeriod(static_cast<int>(kPatientMs / 91 + 1));
        T2840InstallUserPrompts();
    }
    void TearDown() override {
        m_pUnit->SetFaultListener(nullptr);
        // A time-out with the patient waits is a real fault, or a case that forgot to shorten them
        // and waited half a minute for nothing.
        for (const auto& alert : m_pDialogs->GetAlerts()) {
            if (alert.informative == CT2840MessageBox::GetMessageText(16 + CT2840MidiException::kTimeout) &&
                !m_bWaitsShortened)
                ADD_FAILURE() << "a transfer ran its patient time-out out";
        }
        m_bWaitsShortened = false;
        m_aHooks.clear();
        m_pHost->Destroy();
        m_pHost.reset();
        m_pUnit.reset();
        m_pScope.reset();
    }

    // A new wire, unit and host, for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    // For a fault there from the start: no reply or completion is to come at all.
    void ShortWaits() { ShortenWaits(Manager(), m_bWaitsShortened); }
    // For a case that ends with code: when that is a time-out, the waits shorten as the unit holds
    // back or spoils a reply, which it does before the wire reports the request sent.
    void PrepareFor(int code) {
        if (code != CT2840MidiException::kTimeout) return;
        CT2840MidiManager* manager = Manager();
        std::atomic<bool>& shortened = m_bWaitsShortened;
        m_pUnit->SetFaultListener([manager, &shortened] { ShortenWaits(manager, shortened); });
    }

    CHfcVirtualMidi& Wire() { return m_pScope->Wire(); }
    CT2840MidiManager* Manager() { return GetT2840MidiManager(); }
    CT2840PreferencesData* Prefs() { return m_pHost->GetPreferencesData(); }

    // The MIDI error code whose message the failures shown so far ended with, -1 when none was.
    int ShownMidiCode() const {
        const auto& alerts = m_pDialogs->GetAlerts();
        if (alerts.empty()) return -1;
        for (int code = 0; code <= 12; ++code) {
            if (alerts.back().informative == CT2840MessageBox::GetMessageText(unsigned(code + 16)))
                return code;
        }
        return -2;
    }
    size_t AlertCount() const { return m_pDialogs->GetAlerts().size(); }

    // After any transfer: no port, no progress window and no file lock stays behind.
    void ExpectAllClosed(const std::string& what) {
        EXPECT_FALSE(Manager()->GetMidi()->MidiInIsOpen()) << what;
        EXPECT_FALSE(Manager()->GetMidi()->MidiOutIsOpen()) << what;
        EXPECT_EQ(Manager()->GetProgressDialog(), nullptr) << what;
        EXPECT_EQ(m_pDialogs->FindWindow("DialogProgress"), nullptr) << what;
        EXPECT_FALSE(m_pHost->GetFileLock()) << what;
    }

    // The messages the unit received with one function byte (the identity request has none).
    std::vector<Bytes> ReceivedWithFunction(uint8_t function) {
        std::vector<Bytes> found;
        for (const Bytes& m : m_pUnit->Received()) {
            if (m.size() > 6 && m[1] == 0x42 && m[6] == function) found.push_back(m);
        }
        return found;
    }

    // Calls f at every dispatch of the main thread's events (every ProcessMessage of a transfer)
    // until it answers false.
    void EveryDispatch(std::function<bool()> f) {
        auto hook = std::make_shared<tagHook>();
        hook->f = std::move(f);
        m_aHooks.push_back(hook);
        Arm(hook);
    }
    void ClickCancel() {
        CHfcHeadlessDialogWindow* w = m_pDialogs->FindWindow("DialogProgress");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Click(kT284, 9000));
    }

    // How the frame of a transfer can go wrong: what the unit or the set-up does, and the code.
    struct tagFailure {
        const char* what;
        std::function<void(MidiTransferTest&)> arrange;
        int code;
    };
    static std::vector<tagFailure> FrameFailures() {
        return {
            {"no ports configured",
             [](MidiTransferTest& t) {
                 t.Prefs()->SetMidiInDeviceName("");
                 t.Prefs()->SetMidiOutDeviceName("");
             },
             CT2840MidiException::kDeviceNotSpecified},
            {"nothing detected",
             [](MidiTransferTest& t) {
                 t.m_pUnit->SetSilent(true);
                 t.Prefs()->SetAutoDetect(true);
                 t.ShortWaits();
             },
             CT2840MidiException::kDeviceNotFound},
            {"port gone", [](MidiTransferTest& t) { t.Prefs()->SetMidiOutDeviceName("Elsewhere - Port"); },
             CT2840MidiException::kOpenDeviceFailed},
            {"wrong device", [](MidiTransferTest& t) { t.m_pUnit->SetIdentity(0x42, 0x9A, 1); },
             CT2840MidiException::kDeviceIsNotCorrect},
            {"usb mode", [](MidiTransferTest& t) { t.m_pUnit->SetMode(Unit::EMode::kUsbMode); },
             CT2840MidiException::kDeviceInquiry},
            {"sampling", [](MidiTransferTest& t) { t.m_pUnit->SetMode(Unit::EMode::kSampling); },
             CT2840MidiException::kDeviceInquiry},
            {"no identity reply",
             [](MidiTransferTest& t) {
                 t.m_pUnit->SetSilent(true);
                 t.ShortWaits();
             },
             CT2840MidiException::kTimeout},
            {"send never completed",
             [](MidiTransferTest& t) {
                 t.Wire().SetCompletionDropped(true);
                 t.ShortWaits();
             },
             CT2840MidiException::kTimeout},
        };
    }
    // What one reply of a step may be instead of the right one, and the code it ends with.
    static std::vector<std::pair<int, int>> StepFailures() {
        return {
            {0x22, CT2840MidiException::kReceiveError},
            {0x28, CT2840MidiException::kInUsbMode},
            {0x29, CT2840MidiException::kWhileSampling},
            {Unit::kFallSilent, CT2840MidiException::kTimeout},
            {Unit::kOneByteLonger, CT2840MidiException::kTimeout},
        };
    }

    static Bytes Pattern(size_t size, int seed) {
        Bytes b(size);
        for (size_t i = 0; i < size; ++i) b[i] = uint8_t((i * 131 + size_t(seed) * 7 + (i >> 8)) & 0xFF);
        return b;
    }

    CTestExceptionDisplay m_cErrors;
    std::unique_ptr<CVirtualMidiScope> m_pScope;
    std::unique_ptr<Unit> m_pUnit;
    std::unique_ptr<CT2840Host> m_pHost;
    CHfcHeadlessDialogBackend* m_pDialogs = nullptr;

private:
    static void ShortenWaits(CT2840MidiManager* manager, std::atomic<bool>& shortened) {
        manager->SetMidiTimeout(kFaultWaitMs);
        manager->SetDetectTimeout(kFaultWaitMs);
        manager->SetDumpTickPeriod(kFaultTickMs);
        shortened = true;
    }
    std::atomic<bool> m_bWaitsShortened{false};

    struct tagHook {
        std::function<bool()> f;
        uint32_t timer = 0;
    };
    // A timer due at once fires at the next dispatch; reinstalled, it fires at the one after.
    void Arm(const std::shared_ptr<tagHook>& hook) {
        CHfcEventLoop* loop = HfcGetEventLoop();
        std::weak_ptr<tagHook> weak = hook;
        hook->timer = loop->InstallTimer(1, [this, loop, weak] {
            auto h = weak.lock();
            if (!h) return;
            loop->RemoveTimer(h->timer);
            if (h->f()) Arm(h);
        });
    }
    std::vector<std::shared_ptr<tagHook>> m_aHooks;
};
