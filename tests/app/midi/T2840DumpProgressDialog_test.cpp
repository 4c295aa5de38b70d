/*
 * Drives the sample dump dialog with dumps from a simulated unit over a virtual wire, and checks
 * the result it ends with, the bytes it decodes and the progress it counts. A typical test builds
 * a header, gives it to the dialog with SetSampleData, makes the dialog the port's listener, emits
 * a dump and runs Execute. The header comes first because it fixes the size that the dump is
 * measured against. The listeners are cleared before the dialog goes out of scope, as the port
 * would otherwise keep a pointer to a dead object.
 */
#include "app/midi/T2840DumpProgressDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840SampleData.h"
#include "platform/midi/HfcMidi.h"
#include "tests/support/HeadlessDialogs.h"
#include "tests/support/Patience.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Unit = CSimulatedZq7Unit;

// A dialog whose dump is to come waits patiently: its silence limit is 91 ticks.
constexpr int kPatientTickMs = static_cast<int>(kPatientMs / 91 + 1);

// Records what the dialog would hand to the sample, and answers as told.
class CTestDumpDialog : public CT2840DumpProgressDialog {
public:
    using CT2840DumpProgressDialog::CT2840DumpProgressDialog;
    bool m_bAccept = true;
    Bytes Stored() {
        std::lock_guard<std::mutex> lock(m_mMutex);
        return m_aStored;
    }

protected:
    // Keeps the bytes before it answers, so a rejected dump can still be compared with what was
    // sent.
    bool StoreNativeSample(CEfAudioData* frames, int size) override {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_aStored.assign(frames->GetAudioDataPtr(), frames->GetAudioDataPtr() + size);
        return m_bAccept;
    }

private:
    // Guards m_aStored, because the dialog can store while the wire delivers, outside its own
    // Execute, as the test that delivers before Execute shows.
    std::mutex m_mMutex;
    Bytes m_aStored;
};

class CCompletionCounter : public CHfcMidiListener {
public:
    int m_iCompletions = 0;
    void OnHfcMidiOutSysExSendComplete(CHfcMidi*, int) override { ++m_iCompletions; }
};

// Writes end in big-endian order into bytes 4 to 7, so 1024 becomes 00 00 04 00. The dialog takes
// end / 1024 + 1 frames from it: 0 and 1023 give 1, and 1024 gives 2.
tagT2840NativeSampleInfo HeaderWithEnd(uint32_t end) {
    tagT2840NativeSampleInfo header = {};
    header.aucData[4] = uint8_t(end >> 24);
    header.aucData[5] = uint8_t(end >> 16);
    header.aucData[6] = uint8_t(end >> 8);
    header.aucData[7] = uint8_t(end);
    header.aucData[8] = 0x04;  // tempo 120.0
    header.aucData[9] = 0xB0;
    header.aucData[13] = 0;  // one-shot, whose length is its own
    header.aucData[14] = 0xFF;
    header.aucData[15] = 0x7F;
    return header;
}

// A frame is 4 bytes. The values start 81 A6 CB F0, with the top bit set, which SysEx data bytes
// cannot carry, so a dump that skipped the 7-bit packing would not match.
Bytes Frames(int frames) {
    Bytes data(size_t(frames) * 4);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 0x81);
    return data;
}

// The unit's sample data dump: F0 42 3n 00 01 1A 4F 00 00, packed data, F7.
Bytes Dump(const Bytes& data, int channel = 0) {
    // Packing spends 8 bytes on 7 of data and one extra on a partial group: one frame goes from 4
    // bytes to 5, and with 9 bytes before it and the F7 after it the dump has 15. Two frames pack
    // into 10 and make 20.
    return Unit::DeviceMessage(channel, 0x4F, [&] {
        Bytes body = {0x00, 0x00};
        const Bytes packed = Unit::Packed(data);
        body.insert(body.end(), packed.begin(), packed.end());
        return body;
    }());
}

// A port object listening to the unit's output, with the dialog as its only listener.
class DumpDialogOnWire : public HeadlessDialogTest {
protected:
    void SetUp() override {
        HeadlessDialogTest::SetUp();
        m_pScope = std::make_unique<CVirtualMidiScope>();
        m_pUnit = std::make_unique<Unit>(m_pScope->Wire());
        m_pMidi = std::make_unique<CHfcMidi>();
        ASSERT_TRUE(m_pMidi->Create("Dump Test"));
        ASSERT_TRUE(m_pMidi->MidiInOpen(0));
    }
    void TearDown() override {
        // Reverse order of SetUp: the port goes while the wire it listens to still exists.
        m_pMidi.reset();
        m_pUnit.reset();
        m_pScope.reset();
        HeadlessDialogTest::TearDown();
    }
    void Emit(const Bytes& bytes, unsigned delayMs = 0) {
        m_pScope->Wire().Emit(m_pUnit->GetSourceId(), bytes, delayMs);
    }
    CHfcHeadlessDialogWindow* Window() { return m_pDialogs->FindWindow("DialogProgress"); }

    std::unique_ptr<CVirtualMidiScope> m_pScope;
    std::unique_ptr<Unit> m_pUnit;
    std::unique_ptr<CHfcMidi> m_pMidi;
};

}  // namespace

TEST(T2840DumpProgressDialog, FramesAndProgressBlockComeFromTheHeader) {
    struct Case {
        uint32_t end;
        int frames;
        int block;
    };
    // Block: (packed size of frames x 4 + 7) / 100.
    const Case cases[] = {
        {0, 1, 0}, {1024, 2, 0}, {1023, 1, 0}, {0x400 * 999, 1000, 45}, {0x28FFFC00, 671744, 30708}};
    // The last case worked through: 0x28FFFC00 / 1024 + 1 = 671744 frames, 2686976 bytes, 3070830
    // packed, and (3070830 + 7) / 100 = 30708. Small dumps get a block of 0 since the division
    // rounds down.
    for (const Case& c : cases) {
        tagT2840NativeSampleInfo header = HeaderWithEnd(c.end);
        CT2840DumpProgressDialog dialog(0);
        dialog.SetSampleData(nullptr, &header);
        EXPECT_EQ(dialog.GetFrames(), c.frames) << c.end;
        EXPECT_EQ(dialog.GetBlockSize(), c.block) << c.end;
    }
    EXPECT_EQ(CT2840DumpProgressDialog::ReceivedDataSize(15), 4);
    EXPECT_EQ(CT2840DumpProgressDialog::ReceivedDataSize(20), 8);
    EXPECT_EQ(CT2840DumpProgressDialog(1).GetMode(), 1);
    EXPECT_EQ(CT2840DumpProgressDialog(2).GetMode(), 0);
}

TEST_F(DumpDialogOnWire, AMatchingDumpIsDecodedIntoTheSample) {
    struct Case {
        uint32_t end;
        int sentFrames;
        int extraBytes;  // zeros put before the F7
        bool accept;
        int result;
    };
    const Case cases[] = {
        {0, 1, 0, true, CT2840DumpProgressDialog::kResultDone},     // the 15-byte dump
        {1024, 2, 0, true, CT2840DumpProgressDialog::kResultDone},  // 20 bytes
        {0x400 * 99, 100, 0, true, CT2840DumpProgressDialog::kResultDone},
        {0, 1, 1, true, CT2840DumpProgressDialog::kResultWrongSize},     // one byte too long
        {1024, 1, 0, true, CT2840DumpProgressDialog::kResultWrongSize},  // too short
        {1024, 2, 0, false, CT2840DumpProgressDialog::kResultRejected},
    };
    for (const Case& c : cases) {
        tagT2840NativeSampleInfo header = HeaderWithEnd(c.end);
        CTestDumpDialog dialog(1);
        dialog.SetTickPeriod(kPatientTickMs);
        dialog.m_bAccept = c.accept;
        dialog.SetSampleData(nullptr, &header);
        m_pMidi->SetListener(&dialog);
        const Bytes data = Frames(c.sentFrames);
        Bytes dump = Dump(data, 3);
        // The extra zeros go before the closing F7, so the message stays well formed and only its
        // length is wrong: 16 bytes where one frame needs 15.
        dump.insert(dump.end() - 1, size_t(c.extraBytes), 0x00);
        Emit(dump, 30);
        const int result = dialog.Execute(static_cast<CHfcWindow*>(nullptr), nullptr);
        m_pMidi->ClearListeners();
        EXPECT_EQ(result, c.result) << c.end << " " << c.sentFrames;
        if (c.result != CT2840DumpProgressDialog::kResultWrongSize) {
            EXPECT_EQ(dialog.Stored(), data);
        } else {
            EXPECT_TRUE(dialog.Stored().empty());
        }
    }
    EXPECT_EQ(m_pDialogs->GetLog().front(), "create DialogProgress");
}

TEST_F(DumpDialogOnWire, OtherMessagesAreIgnoredAndARealTimeByteDoesNotCountAsData) {
    tagT2840NativeSampleInfo header = HeaderWithEnd(0);
    CTestDumpDialog dialog(0);
    dialog.SetSampleData(nullptr, &header);
    // At 1 ms a tick the 91-tick limit runs out in about a tenth of a second; this case is meant
    // to end that way.
    dialog.SetTickPeriod(1);
    m_pMidi->SetListener(&dialog);
    // An acknowledge and a dump of another function are no sample data.
    Emit(Unit::DeviceMessage(0, 0x21, {}));
    // If the dialog took this for a sample dump, its 29 bytes against the expected 15 would give
    // kResultWrongSize rather than a time-out.
    Emit(Unit::DeviceMessage(0, 0x4E, Bytes(21, 0)));
    EXPECT_EQ(dialog.Execute(static_cast<CHfcWindow*>(nullptr), nullptr),
              CT2840DumpProgressDialog::kResultTimeout);
    // The time-out can come before the wire has delivered everything: the dialog must stop
    // listening before it goes.
    m_pMidi->ClearListeners();
    EXPECT_TRUE(dialog.Stored().empty());
}

TEST_F(DumpDialogOnWire, TheNinetyFirstIdleTickEndsTheDialog) {
    tagT2840NativeSampleInfo header = HeaderWithEnd(1024);
    CTestDumpDialog dialog(0);
    dialog.SetSampleData(nullptr, &header);
    // Shown without its own loop, on the test's clock: the first tick comes at once.
    dialog.ShowModalWindow(static_cast<CHfcWindow*>(nullptr), true, nullptr);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetTitle(), "Receive Sample Data");
    char comment[32] = {};
    Window()->GetItemText(CT2840ProgressDialog::kSignature, CT2840ProgressDialog::kItemComment, comment, 32);
    EXPECT_STREQ(comment, "Receiving...");
    EXPECT_FALSE(
        Window()->GetItemEnable(CT2840ProgressDialog::kSignature, CT2840ProgressDialog::kItemCancel));

    m_pLoop->Advance(50 * 60);  // ticks 1 to 61
    // A lone timing clock is no data; bytes of a message are.
    uint8_t clock = 0xF8;
    // Had the clock byte restarted the silence count, the window would outlast tick 91 below.
    dialog.OnHfcMidiInLongMessageReceiving(nullptr, 1, &clock);
    m_pLoop->Advance(50 * 29);  // tick 90
    EXPECT_NE(Window(), nullptr);
    m_pLoop->Advance(50);  // tick 91
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(dialog.GetResult(), CT2840DumpProgressDialog::kResultTimeout);

    CTestDumpDialog fed(0);
    fed.SetSampleData(nullptr, &header);
    fed.ShowModalWindow(static_cast<CHfcWindow*>(nullptr), true, nullptr);
    m_pLoop->Advance(50 * 80);
    uint8_t bytes[3] = {0xF0, 0x42, 0x30};
    // 81 ticks have passed; the three bytes restart the count, and 80 more follow. Without the
    // restart the limit would be reached after 10 of those.
    fed.OnHfcMidiInLongMessageReceiving(nullptr, 3, bytes);
    m_pLoop->Advance(50 * 80);
    EXPECT_NE(Window(), nullptr);
    // The window is still open, so the test closes it before the dialog object goes.
    fed.Destroy();
}

TEST_F(DumpDialogOnWire, AResultThatComesBeforeTheDialogRunsIsKept) {
    tagT2840NativeSampleInfo header = HeaderWithEnd(0);
    CTestDumpDialog dialog(1);
    dialog.SetTickPeriod(kPatientTickMs);
    dialog.SetSampleData(nullptr, &header);
    m_pMidi->SetListener(&dialog);
    Emit(Dump(Frames(1)));
    // The whole dump is delivered before Execute, so Execute has to return the waiting result and
    // not reset it. If it were lost, the patient time-out would end the dialog with another
    // result.
    ASSERT_TRUE(m_pScope->Wire().WaitIdle(kPatientMs));
    EXPECT_EQ(dialog.Stored(), Frames(1));
    EXPECT_EQ(dialog.Execute(static_cast<CHfcWindow*>(nullptr), nullptr),
              CT2840DumpProgressDialog::kResultDone);
    m_pMidi->ClearListeners();
}

TEST_F(DumpDialogOnWire, ProgressContinuesTheOperationsCount) {
    // 1000 frames: packed 4572 bytes, a block of 45; the dump arrives in packets of 64 bytes.
    tagT2840NativeSampleInfo header = HeaderWithEnd(0x400 * 999);
    CTestDumpDialog dialog(1);
    dialog.SetTickPeriod(kPatientTickMs);
    dialog.SetSampleData(nullptr, &header);
    dialog.SetMaxProgress(409);
    // The count goes on from 100. One restarted at 0 would reach 72 at most, so the lower bound of
    // 160 below shows the start was kept.
    dialog.SetSampleDumpProgress(100);
    m_pMidi->SetListener(&dialog);
    m_pScope->Wire().SetPacketSize(64);
    Emit(Dump(Frames(1000)), 30);
    EXPECT_EQ(dialog.Execute(static_cast<CHfcWindow*>(nullptr), nullptr),
              CT2840DumpProgressDialog::kResultDone);
    m_pMidi->ClearListeners();
    // One step for each packet that took the count past a block: 72 packets of which the first
    // (64 bytes, more than 45) and then every one of them passes a block.
    EXPECT_GT(dialog.GetSampleDumpProgress(), 100 + 60);
    // The dump is 9 + 4572 + 1 = 4582 bytes, or 71 full packets and a last one of 38, and a packet
    // adds one step at most.
    EXPECT_LE(dialog.GetSampleDumpProgress(), 100 + 72);
}

TEST_F(DumpDialogOnWire, SendCompletionsReachTheManager) {
    CCompletionCounter manager;
    CT2840DumpProgressDialog dialog(0);
    // The dialog takes the listener's place on the port, so it has to pass send completions on, or
    // the manager would not hear of them.
    dialog.SetSendCompleteListener(&manager);
    ASSERT_TRUE(m_pMidi->MidiOutOpen(0));
    m_pMidi->SetListener(&dialog);
    uint8_t ready[8] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x27, 0xF7};
    ASSERT_TRUE(m_pMidi->Out(8, ready));
    ASSERT_TRUE(m_pScope->Wire().WaitIdle(kPatientMs));
    m_pMidi->ClearListeners();
    EXPECT_EQ(manager.m_iCompletions, 1);
}

TEST_F(DumpDialogOnWire, TheDumpRebuildsTheSample) {
    tagT2840NativeSampleInfo header = HeaderWithEnd(0x400 * 9);
    CT2840SampleData sample;
    // Uses the dialog's own StoreNativeSample, not the recording override, so the sample is really
    // filled.
    CT2840DumpProgressDialog dialog(0);
    dialog.SetTickPeriod(kPatientTickMs);
    dialog.SetSampleData(&sample, &header);
    m_pMidi->SetListener(&dialog);
    const Bytes data = Frames(10);
    Emit(Dump(data), 20);
    EXPECT_EQ(dialog.Execute(static_cast<CHfcWindow*>(nullptr), nullptr),
              CT2840DumpProgressDialog::kResultDone);
    m_pMidi->ClearListeners();
    ASSERT_EQ(sample.GetNativeSampleDataSize(), 40);
    Bytes back(40);
    ASSERT_TRUE(sample.GetNativeSampleData(back.data(), 40));
    EXPECT_EQ(back, data);
    tagT2840NativeSampleInfo info = {};
    sample.GetNativeSampleInfo(&info);
    EXPECT_EQ(Bytes(info.aucData, info.aucData + 8), Bytes(header.aucData, header.aucData + 8));

    // Without a sample there is nothing to store into.
    CT2840DumpProgressDialog orphan(0);
    orphan.SetTickPeriod(kPatientTickMs);
    orphan.SetSampleData(nullptr, &header);
    m_pMidi->SetListener(&orphan);
    Emit(Dump(data), 20);
    EXPECT_EQ(orphan.Execute(static_cast<CHfcWindow*>(nullptr), nullptr),
              CT2840DumpProgressDialog::kResultRejected);
    m_pMidi->ClearListeners();
}
