#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840DataTransfer.h"
#include "app/midi/T2840DumpProgressDialog.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/app/midi/MidiTransferFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A bank in the unit's own form: header and frames.
struct tagNative {
    Bytes header;
    Bytes data;
    bool operator==(const tagNative&) const = default;
};

tagNative NativeOf(const CT2840SampleData& bank) {
    tagT2840NativeSampleInfo info;
    bank.GetNativeSampleInfo(&info);
    tagNative n{Bytes(info.aucData, info.aucData + 16), Bytes(size_t(bank.GetNativeSampleDataSize()))};
    if (!n.data.empty()) {
        EXPECT_TRUE(bank.GetNativeSampleData(n.data.data(), int(n.data.size())));
    }
    return n;
}

tagNative NativeOf(const CSimulatedZq7Unit::tagBank& bank) {
    return {bank.header, bank.data};
}

// Every byte the document holds: the banks' images, the memories' and the global data's blocks.
Bytes DocumentImage(CT2840AllData& doc) {
    Bytes image;
    for (int b = 0; b < 4; ++b) {
        CT2840SampleData* bank = doc.GetSampleData(b);
        Bytes block(size_t(bank->GetBlockSize()));
        EXPECT_TRUE(bank->GetBlockData(block.data(), int(block.size()), 0));
        image.insert(image.end(), block.begin(), block.end());
    }
    for (int p = 0; p < 8; ++p) {
        const tagT2840ProgramMemoryData& block = doc.GetProgramMemoryData(p)->GetProgramMemoryData();
        image.insert(image.end(), block.aucData, block.aucData + sizeof block.aucData);
    }
    const tagT2840GlobalData& global = doc.GetGlobalData()->GetGlobalData();
    image.insert(image.end(), global.aucData, global.aucData + sizeof global.aucData);
    return image;
}

void MakeLoop(CT2840SampleData& bank, int frames, double tempo, int beat) {
    FillOneShot(bank, frames, 48000);
    bank.SetSampleType(1);
    bank.SetOriginalTempo(tempo);
    bank.SetBeat(beat);
    bank.SetTriggerReset(true);
    bank.SetSliceTrigger(2, 0);
    bank.SetSliceTrigger(6, 0);
    bank.SetSampleLevel(99);
}

class SampleTransfer : public MidiTransferTest {
protected:
    void SetUp() override {
        MidiTransferTest::SetUp();
        m_pDoc = std::make_unique<CT2840AllData>();
        for (int p = 0; p < 8; ++p) {
            tagT2840ProgramMemoryData block;
            const Bytes bytes = Pattern(sizeof block.aucData, 20 + p);
            std::copy(bytes.begin(), bytes.end(), block.aucData);
            m_pDoc->GetProgramMemoryData(p)->SetProgramMemoryData(&block);
        }
        tagT2840GlobalData g;
        const Bytes bytes = Pattern(sizeof g.aucData, 3);
        std::copy(bytes.begin(), bytes.end(), g.aucData);
        m_pDoc->GetGlobalData()->SetGlobalData(&g);
        m_aProgress.clear();
        m_aComments.clear();
    }
    void TearDown() override {
        m_pDoc.reset();
        MidiTransferTest::TearDown();
    }

    // Notes the progress count and the comment of the progress window at every dispatch.
    void WatchProgressWindow() {
        EveryDispatch([this] {
            if (CT2840ProgressDialog* d = Manager()->GetProgressDialog()) {
                m_aProgress.push_back(d->GetProgress());
                char comment[256] = {};
                d->GetComment(comment, sizeof comment);
                m_aComments.insert(comment);
            }
            return true;
        });
    }

    // The functions of the complete messages the unit received, in order, identity request as 0.
    std::vector<int> FunctionsReceived() {
        std::vector<int> f;
        for (const Bytes& m : m_pUnit->Received()) f.push_back(m.size() > 6 && m[1] == 0x42 ? m[6] : 0);
        return f;
    }

    std::unique_ptr<CT2840AllData> m_pDoc;
    std::vector<int> m_aProgress;
    std::set<std::string> m_aComments;
};

TEST_F(SampleTransfer, AllDataGoesOutAndComesBackInTheUnitsForm) {
    m_pUnit->SetChannel(3);
    CT2840SampleData& a = *m_pDoc->GetSampleData(0);
    FillOneShot(a, 1000, 48000);
    a.SetTriggerGate(true);
    a.SetSampleLevel(64);
    MakeLoop(*m_pDoc->GetSampleData(1), 300000, 98.5, 3);
    // Bank C stays empty; bank D is full.
    FillOneShot(*m_pDoc->GetSampleData(3), CT2840SampleData::kMaxFrames, 48000);
    ASSERT_EQ(m_pDoc->GetSampleData(3)->GetNumNativeSampleFrames(), CT2840SampleData::kMaxFrames);
    const Bytes before = DocumentImage(*m_pDoc);

    WatchProgressWindow();
    ASSERT_TRUE(T2840Transmit(*m_pDoc));
    EXPECT_EQ(AlertCount(), 0u);
    ExpectAllClosed("transmit");
    EXPECT_EQ(DocumentImage(*m_pDoc), before);  // nothing to convert: the document is untouched
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(NativeOf(m_pUnit->GetBank(b)), NativeOf(*m_pDoc->GetSampleData(b))) << b;
    for (int p = 0; p < 8; ++p) {
        const tagT2840ProgramMemoryData& block = m_pDoc->GetProgramMemoryData(p)->GetProgramMemoryData();
        EXPECT_EQ(m_pUnit->GetProgram(p), Bytes(block.aucData, block.aucData + 702)) << p;
    }
    const tagT2840GlobalData& global = m_pDoc->GetGlobalData()->GetGlobalData();
    EXPECT_EQ(m_pUnit->GetGlobal(), Bytes(global.aucData, global.aucData + 256));
    // Banks in order (the empty one without data), then the memories, then the global data.
    const std::vector<int> expected = {0,    0x4E, 0x4F, 0x4E, 0x4F, 0x4E, 0x4E, 0x4F, 0x4C,
                                       0x4C, 0x4C, 0x4C, 0x4C, 0x4C, 0x4C, 0x4C, 0x51};
    EXPECT_EQ(FunctionsReceived(), expected);
    for (const char* c : {"Transmit Sample Bank A", "Transmit Sample Bank D", "Transmit Program Memory 1",
                          "Transmit Program Memory 8", "Transmit Global Data"})
        EXPECT_EQ(m_aComments.count(c), 1u) << c;
    ASSERT_FALSE(m_aProgress.empty());
    EXPECT_TRUE(std::is_sorted(m_aProgress.begin(), m_aProgress.end()));
    EXPECT_LE(m_aProgress.back(), 409);
    EXPECT_GE(m_aProgress.back(), 400);

    // Back into a new document: the same banks in the unit's form, the same blocks. The full bank's
    // dump comes in packets.
    CT2840AllData received;
    m_pUnit->ClearRecords();
    Wire().SetPacketSize(65536);
    ASSERT_TRUE(T2840Receive(received)) << ShownMidiCode();
    EXPECT_EQ(AlertCount(), 0u);
    ExpectAllClosed("receive");
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(NativeOf(*received.GetSampleData(b)), NativeOf(m_pUnit->GetBank(b))) << b;
    Bytes original = DocumentImage(*m_pDoc);
    Bytes back = DocumentImage(received);
    const size_t blocks = 8 * 702 + 256;
    EXPECT_TRUE(std::equal(original.end() - blocks, original.end(), back.end() - blocks));
    // Loop settings survive in the unit's form; the tempo as it quantises.
    EXPECT_EQ(received.GetSampleData(1)->GetSampleType(), 1);
    EXPECT_DOUBLE_EQ(received.GetSampleData(1)->GetOriginalTempo(), 98.5);
    EXPECT_EQ(received.GetSampleData(1)->GetBeat(), 3);
    EXPECT_TRUE(received.GetSampleData(1)->GetTriggerReset());
    EXPECT_EQ(received.GetSampleData(1)->GetSliceTrigger(2), 0);
    EXPECT_EQ(received.GetSampleData(2)->GetLoadedSampleFrameLength(), 0);
    EXPECT_EQ(received.GetSampleData(3)->GetLoadedSampleFrameLength(), CT2840SampleData::kMaxFrames);
    EXPECT_TRUE(received.GetSampleData(0)->GetTriggerGate());
    // Each bank with data was taken in by its own dump window.
    const std::vector<std::string>& log = m_pDialogs->GetLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "title DialogProgress Receive All Data"), 4);
}

TEST_F(SampleTransfer, EmptyBanksCountTheirWholeShare) {
    WatchProgressWindow();
    ASSERT_TRUE(T2840Transmit(*m_pDoc));
    EXPECT_EQ(FunctionsReceived(), (std::vector<int>{0, 0x4E, 0x4E, 0x4E, 0x4E, 0x4C, 0x4C, 0x4C, 0x4C, 0x4C,
                                                     0x4C, 0x4C, 0x4C, 0x51}));
    ASSERT_FALSE(m_aProgress.empty());
    EXPECT_EQ(m_aProgress.back(), 409);

    // Received, four empty banks show no dump window, and the progress window opens at 400.
    m_aProgress.clear();
    CT2840AllData received;
    FillOneShot(*received.GetSampleData(2), 500, 48000);
    ASSERT_TRUE(T2840Receive(received)) << ShownMidiCode();
    ASSERT_FALSE(m_aProgress.empty());
    EXPECT_EQ(m_aProgress.front(), 400);
    EXPECT_EQ(m_aProgress.back(), 409);
    const std::vector<std::string>& log = m_pDialogs->GetLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "run DialogProgress"), 0);
    EXPECT_EQ(received.GetSampleData(2)->GetLoadedSampleFrameLength(), 0);
}

TEST_F(SampleTransfer, OneBankIsSlicedAndA441kHzBankConvertedFirst) {
    m_pUnit->SetChannel(9);
    CT2840SampleData bank;
    FillSine(bank, 44100, 44100);
    bank.SetSampleLevel(77);
    CT2840SampleData converted;
    ASSERT_TRUE(converted.Assign(&bank));
    ASSERT_TRUE(converted.FsConvertTo48k(false));

    WatchProgressWindow();
    ASSERT_TRUE(T2840Transmit(bank, 2));
    EXPECT_EQ(AlertCount(), 0u);
    ExpectAllClosed("transmit");
    EXPECT_EQ(m_aComments.count("Resampling..."), 1u);
    EXPECT_EQ(m_aComments.count("Transmitting..."), 1u);
    // The document's bank itself is now the 48 kHz one, and that is what the unit got.
    EXPECT_EQ(bank.GetSamplesPerSec(), 48000);
    EXPECT_EQ(NativeOf(bank), NativeOf(converted));
    EXPECT_EQ(NativeOf(m_pUnit->GetBank(2)), NativeOf(bank));

    // The data dump went out in 128-byte slices; the pieces of the header dump and the identity
    // request come before it, the acknowledge wait after.
    std::vector<Bytes> pieces = m_pUnit->Pieces();
    const auto first = std::find_if(pieces.begin(), pieces.end(), [](const Bytes& p) {
        return p.size() > 6 && p[0] == 0xF0 && p[6] == 0x4F;
    });
    ASSERT_NE(first, pieces.end());
    EXPECT_EQ((*first)[2], 0x39);
    const int dumpSize = CHfcMidi::CalcDumpMessageSize(bank.GetNativeSampleDataSize()) + 10;
    int total = 0;
    for (auto it = first; it != pieces.end(); ++it) {
        EXPECT_EQ(int(it->size()), std::min(128, dumpSize - total));
        total += int(it->size());
    }
    EXPECT_EQ(total, dumpSize);
    ASSERT_FALSE(m_aProgress.empty());
    EXPECT_GE(m_aProgress.back(), 99);
    EXPECT_LE(m_aProgress.back(), 100);

    // Back into another bank: the same sample in the unit's form.
    CT2840SampleData received;
    ASSERT_TRUE(T2840Receive(received, 2));
    ExpectAllClosed("receive");
    EXPECT_EQ(NativeOf(received), NativeOf(bank));
    EXPECT_EQ(received.GetSampleLevel(), 77);
    const std::vector<std::string>& log = m_pDialogs->GetLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "title DialogProgress Receive Sample Data"), 1);

    // A bank the unit holds empty arrives as an empty bank.
    ASSERT_TRUE(T2840Receive(received, 1));
    EXPECT_EQ(received.GetLoadedSampleFrameLength(), 0);
    EXPECT_EQ(received.CalcNativeSampleFrameLength(), 0);
}

TEST_F(SampleTransfer, TheShortestBankIsOneSlice) {
    // Two frames (a one-shot of one frame has the end value 0 and is an empty bank in the unit's
    // form): 8 data bytes, a dump of 20.
    CT2840SampleData bank;
    FillOneShot(bank, 2, 48000);
    WatchProgressWindow();
    ASSERT_TRUE(T2840Transmit(bank, 0));
    const std::vector<Bytes> pieces = m_pUnit->Pieces();
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.back().size(), 20u);
    EXPECT_EQ(pieces.back()[6], 0x4F);
    EXPECT_EQ(m_aProgress.back(), 1);  // the one step after the acknowledge
    EXPECT_EQ(NativeOf(m_pUnit->GetBank(0)), NativeOf(bank));
}

TEST_F(SampleTransfer, CancelDuringTheSecondBankSendsNothingMore) {
    FillOneShot(*m_pDoc->GetSampleData(0), 20000, 48000);
    FillOneShot(*m_pDoc->GetSampleData(1), 20000, 48000);
    FillOneShot(*m_pDoc->GetSampleData(2), 20000, 48000);
    size_t piecesAtB = 0;
    EveryDispatch([&] {
        CT2840ProgressDialog* d = Manager()->GetProgressDialog();
        if (!d) return true;
        char comment[256] = {};
        d->GetComment(comment, sizeof comment);
        if (std::string(comment) != "Transmit Sample Bank B") return true;
        if (!piecesAtB) piecesAtB = m_pUnit->Pieces().size();
        if (m_pUnit->Pieces().size() < piecesAtB + 50) return true;
        ClickCancel();
        return false;
    });
    EXPECT_TRUE(T2840Transmit(*m_pDoc));
    EXPECT_EQ(AlertCount(), 0u);
    ExpectAllClosed("cancelled");
    EXPECT_EQ(FunctionsReceived(), (std::vector<int>{0, 0x4E, 0x4F, 0x4E}));
    EXPECT_EQ(NativeOf(m_pUnit->GetBank(0)), NativeOf(*m_pDoc->GetSampleData(0)));
    EXPECT_EQ(m_pUnit->GetBank(1).data.size(), 0u);  // the cut dump was never complete
    EXPECT_EQ(m_pUnit->GetProgram(0), Bytes(702, 0));
    EXPECT_EQ(m_pUnit->GetGlobal(), Bytes(256, 0));
}

TEST_F(SampleTransfer, AReceiveStoppedPartWayLeavesTheDocumentAsItWas) {
    // The window offers no Cancel while receiving; should the flag be raised all the same (by the
    // close box, say), the banks and memories not yet received must not replace the document's.
    for (int b = 0; b < 4; ++b) {
        CT2840SampleData bank;
        FillOneShot(bank, 2000 + 100 * b, 48000);
        const tagNative n = NativeOf(bank);
        m_pUnit->SetBank(b, n.header, n.data);
    }
    MakeLoop(*m_pDoc->GetSampleData(3), 5000, 120.0, 2);
    const Bytes before = DocumentImage(*m_pDoc);
    EveryDispatch([&] {
        CT2840ProgressDialog* d = Manager()->GetProgressDialog();
        if (!d) return true;
        Manager()->OnProgressDialogCanceled();
        return false;
    });
    T2840Receive(*m_pDoc);
    ExpectAllClosed("stopped");
    EXPECT_TRUE(DocumentImage(*m_pDoc) == before);
}

TEST_F(SampleTransfer, TransmitFailuresLeaveOnlyTheConversion) {
    struct Case {
        const char* what;
        int reply;  // the reply replaced: 1 the header's, 2 the data's acknowledge
        int function;
        int code;
    };
    const Case cases[] = {
        // A header is answered with sample ready only: a refusal is not waited for.
        {"header refused", 1, 0x22, CT2840MidiException::kTimeout},
        {"header: usb mode", 1, 0x28, CT2840MidiException::kInUsbMode},
        {"header: sampling", 1, 0x29, CT2840MidiException::kWhileSampling},
        {"header: no reply", 1, Unit::kFallSilent, CT2840MidiException::kTimeout},
        {"header: broken reply", 1, Unit::kOneByteLonger, CT2840MidiException::kTimeout},
        {"data refused", 2, 0x22, CT2840MidiException::kReceiveError},
        {"data: usb mode", 2, 0x28, CT2840MidiException::kReceiveError},
        {"data: sampling", 2, 0x29, CT2840MidiException::kReceiveError},
        {"data: no reply", 2, Unit::kFallSilent, CT2840MidiException::kTimeout},
    };
    for (const Case& c : cases) {
        for (int rate : {48000, 44100}) {
            Fresh();
            const std::string what = std::string(c.what) + " at " + std::to_string(rate);
            CT2840SampleData bank;
            FillOneShot(bank, 3000, rate);
            CT2840SampleData expected;
            ASSERT_TRUE(expected.Assign(&bank));
            ASSERT_TRUE(expected.FsConvertTo48k(false));
            m_pUnit->SetReplyOverride(c.reply, c.function);
            PrepareFor(c.code);
            EXPECT_FALSE(T2840Transmit(bank, 1)) << what;
            EXPECT_EQ(ShownMidiCode(), c.code) << what;
            ExpectAllClosed(what);
            Bytes got(size_t(bank.GetBlockSize())), want(size_t(expected.GetBlockSize()));
            bank.GetBlockData(got.data(), int(got.size()), 0);
            expected.GetBlockData(want.data(), int(want.size()), 0);
            EXPECT_EQ(got, want) << what;
        }
    }
    // The frame's failures end a bank's transmission as any other.
    for (const tagFailure& f : FrameFailures()) {
        Fresh();
        f.arrange(*this);
        PrepareFor(f.code);
        CT2840SampleData bank;
        FillOneShot(bank, 10, 48000);
        EXPECT_FALSE(T2840Transmit(bank, 0)) << f.what;
        EXPECT_EQ(ShownMidiCode(), f.code) << f.what;
        ExpectAllClosed(f.what);
    }
}

TEST_F(SampleTransfer, ReceiveFailuresLeaveTheDocumentAsItWas) {
    struct Case {
        const char* what;
        std::function<void(Unit&)> arrange;
        int code;
    };
    auto override = [](int reply, int function) {
        return [reply, function](Unit& u) { u.SetReplyOverride(reply, function); };
    };
    // Replies after the identity: bank A's header, its data, bank B's header, its data, bank C's
    // header, its data, bank D's header, then the eight memories and the global data.
    const Case cases[] = {
        {"third bank's header: usb mode", override(5, 0x28), CT2840MidiException::kInUsbMode},
        {"third bank's header: sampling", override(5, 0x29), CT2840MidiException::kWhileSampling},
        {"third bank's header: refusal", override(5, 0x22), CT2840MidiException::kTimeout},
        {"third bank's header: no reply", override(5, Unit::kFallSilent), CT2840MidiException::kTimeout},
        {"third bank's header: broken", override(5, Unit::kOneByteLonger), CT2840MidiException::kTimeout},
        {"third bank's data: none", override(6, Unit::kFallSilent), CT2840MidiException::kTimeout},
        {"third bank's data: usb mode", override(6, 0x28), CT2840MidiException::kTimeout},
        {"dump cut short", [](Unit& u) { u.SetDataDumpCutShort(true); }, CT2840MidiException::kTimeout},
        {"dump one byte long", [](Unit& u) { u.SetDataDumpLengthChange(1); },
         CT2840MidiException::kMessageBroken},
        {"dump short", [](Unit& u) { u.SetDataDumpLengthChange(-8); }, CT2840MidiException::kMessageBroken},
        {"a memory: sampling", override(10, 0x29), CT2840MidiException::kWhileSampling},
        {"a memory: broken", override(10, Unit::kOneByteLonger), CT2840MidiException::kTimeout},
        {"global data: usb mode", override(17, 0x28), CT2840MidiException::kInUsbMode},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int b = 0; b < 4; ++b) {
            CT2840SampleData bank;
            FillOneShot(bank, 2000 + 100 * b, 48000);
            const tagNative n = NativeOf(bank);
            m_pUnit->SetBank(b, n.header, n.data);
        }
        FillOneShot(*m_pDoc->GetSampleData(1), 700, 44100);
        MakeLoop(*m_pDoc->GetSampleData(3), 5000, 120.0, 2);
        const Bytes before = DocumentImage(*m_pDoc);
        c.arrange(*m_pUnit);
        PrepareFor(c.code);
        EXPECT_FALSE(T2840Receive(*m_pDoc)) << c.what;
        EXPECT_EQ(ShownMidiCode(), c.code) << c.what;
        ExpectAllClosed(c.what);
        EXPECT_EQ(Manager()->GetMidi()->GetListener(), Manager()) << c.what;
        EXPECT_TRUE(DocumentImage(*m_pDoc) == before) << c.what;
    }

    // One bank: the same failures leave it as it was.
    const Case bankCases[] = {
        {"header: sampling", override(1, 0x29), CT2840MidiException::kWhileSampling},
        {"dump cut short", [](Unit& u) { u.SetDataDumpCutShort(true); }, CT2840MidiException::kTimeout},
        {"dump one byte long", [](Unit& u) { u.SetDataDumpLengthChange(1); },
         CT2840MidiException::kMessageBroken},
    };
    for (const Case& c : bankCases) {
        Fresh();
        CT2840SampleData unitBank;
        FillOneShot(unitBank, 4000, 48000);
        const tagNative n = NativeOf(unitBank);
        m_pUnit->SetBank(0, n.header, n.data);
        CT2840SampleData bank;
        MakeLoop(bank, 9000, 140.0, 1);
        const tagNative before = NativeOf(bank);
        c.arrange(*m_pUnit);
        PrepareFor(c.code);
        EXPECT_FALSE(T2840Receive(bank, 0)) << c.what;
        EXPECT_EQ(ShownMidiCode(), c.code) << c.what;
        ExpectAllClosed(c.what);
        EXPECT_EQ(NativeOf(bank), before) << c.what;
    }
}

}  // namespace
