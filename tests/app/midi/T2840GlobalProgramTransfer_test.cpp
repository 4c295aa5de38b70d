/*
 * Sends the global data and the eight program memories to a simulated unit and back, through the
 * real transfer calls, and checks the data on both sides, the messages on the wire and what is
 * left open afterwards. The fixture fills both data objects with patterns, and RunFailures puts
 * the four combinations of direction and data through the same table of faults. Fresh() between
 * the cases gives a new host and unit, which the checks for exactly one alert rely on. The
 * remaining tests cancel a transfer midway and ask for one inside another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/midi/T2840DataTransfer.h"
#include "tests/app/midi/MidiTransferFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes GlobalBytes(const CT2840GlobalData& g) {
    return Bytes(g.GetGlobalData().aucData, g.GetGlobalData().aucData + CT2840GlobalData::kBlockBytes);
}

Bytes ProgramBytes(CT2840ProgramMemorySet& set, int program) {
    const tagT2840ProgramMemoryData& block = set.GetProgramMemory(program)->GetProgramMemoryData();
    return Bytes(block.aucData, block.aucData + sizeof block.aucData);
}

std::vector<Bytes> AllProgramBytes(CT2840ProgramMemorySet& set) {
    std::vector<Bytes> all;
    for (int p = 0; p < 8; ++p) all.push_back(ProgramBytes(set, p));
    return all;
}

class GlobalProgramTransfer : public MidiTransferTest {
protected:
    // Fresh() also ends up here through the virtual call, so the patterns are written anew for a
    // table's next case. Programs take seeds 10 to 17, so their bytes differ and a program stored
    // in the wrong slot shows.
    void SetUp() override {
        MidiTransferTest::SetUp();
        tagT2840GlobalData g;
        const Bytes pattern = Pattern(sizeof g.aucData, 1);
        std::copy(pattern.begin(), pattern.end(), g.aucData);
        m_cGlobal.SetGlobalData(&g);
        for (int p = 0; p < 8; ++p) {
            tagT2840ProgramMemoryData block;
            const Bytes bytes = Pattern(sizeof block.aucData, 10 + p);
            std::copy(bytes.begin(), bytes.end(), block.aucData);
            m_cPrograms.GetProgramMemory(p)->SetProgramMemoryData(&block);
        }
    }

    void RunFailures(int operation);

    CT2840GlobalData m_cGlobal;
    CT2840ProgramMemorySet m_cPrograms;
};

TEST_F(GlobalProgramTransfer, TransmittedBlocksComeBackUnchanged) {
    m_pUnit->SetChannel(5);
    ASSERT_TRUE(T2840Transmit(m_cGlobal));
    ExpectAllClosed("transmit global");
    EXPECT_EQ(m_pUnit->GetGlobal(), GlobalBytes(m_cGlobal));
    ASSERT_TRUE(T2840Transmit(m_cPrograms));
    ExpectAllClosed("transmit programs");
    for (int p = 0; p < 8; ++p) EXPECT_EQ(m_pUnit->GetProgram(p), ProgramBytes(m_cPrograms, p)) << p;
    EXPECT_EQ(AlertCount(), 0u);

    // Every dump went out on the unit's channel, numbered, and under a window of its own.
    const std::vector<Bytes> programs = ReceivedWithFunction(0x4C);
    ASSERT_EQ(programs.size(), 8u);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(programs[p][2], 0x35);
        EXPECT_EQ(programs[p][7], p);
        // 702 data bytes pack into 702 + 101 = 803, as the last partial group costs a byte too;
        // with 8 bytes before them and the F7 that is 812.
        EXPECT_EQ(programs[p].size(), 812u);
    }
    ASSERT_EQ(ReceivedWithFunction(0x51).size(), 1u);
    const std::vector<std::string>& log = m_pDialogs->GetLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "title DialogProgress Transmit Global Data"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "title DialogProgress Transmit Program Memory Data"),
              log.end());

    CT2840GlobalData global;
    CT2840ProgramMemorySet programs2;
    // A new object that already matched would make the receive below prove nothing.
    ASSERT_NE(GlobalBytes(global), GlobalBytes(m_cGlobal));
    ASSERT_TRUE(T2840Receive(global));
    ExpectAllClosed("receive global");
    EXPECT_EQ(GlobalBytes(global), GlobalBytes(m_cGlobal));
    ASSERT_TRUE(T2840Receive(programs2));
    ExpectAllClosed("receive programs");
    EXPECT_EQ(AllProgramBytes(programs2), AllProgramBytes(m_cPrograms));
    EXPECT_EQ(AlertCount(), 0u);
    EXPECT_NE(std::find(log.begin(), log.end(), "title DialogProgress Receive Program Memory Data"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "title DialogProgress Receive Global Data"), log.end());
}

// Runs every failure of the frame and of one step against an operation: each is shown with its
// code, closes everything and leaves the receiving side's data as it was.
void GlobalProgramTransfer::RunFailures(int operation) {
    // Operations 0 and 1 transmit, 2 and 3 receive; the odd ones carry the programs.
    const bool receive = operation >= 2;
    const bool programs = operation % 2 == 1;
    auto run = [&] {
        switch (operation) {
            case 0:
                return T2840Transmit(m_cGlobal);
            case 1:
                return T2840Transmit(m_cPrograms);
            case 2:
                return T2840Receive(m_cGlobal);
            default:
                return T2840Receive(m_cPrograms);
        }
    };
    auto check = [&](const std::string& what, int code) {
        // Must come before the run, since for a time-out it hooks the unit's fault that shortens
        // the waits.
        PrepareFor(code);
        const Bytes globalBefore = GlobalBytes(m_cGlobal);
        const std::vector<Bytes> programsBefore = AllProgramBytes(m_cPrograms);
        EXPECT_FALSE(run()) << what;
        EXPECT_EQ(AlertCount(), 1u) << what;
        EXPECT_EQ(ShownMidiCode(), code) << what;
        ExpectAllClosed(what);
        EXPECT_EQ(GlobalBytes(m_cGlobal), globalBefore) << what;
        // Matters most when program 4's reply fails on receiving: programs 0 to 3 have already
        // arrived from a unit holding zeros, and none of them may have replaced a pattern in the
        // set.
        EXPECT_EQ(AllProgramBytes(m_cPrograms), programsBefore) << what;
    };
    for (const tagFailure& f : FrameFailures()) {
        Fresh();
        f.arrange(*this);
        check(f.what, f.code);
    }
    // The reply of the fifth program's step, or of the global data's only one.
    const int step = programs ? 4 : 0;
    for (const auto& [function, code] : StepFailures()) {
        Fresh();
        // For programs this is reply 5, so four steps succeed first; for the global data it is
        // reply 1.
        m_pUnit->SetReplyOverride(1 + step, function);
        // A refusal is not among the replies a request waits for: the request times out.
        const int expected = receive && function == 0x22 ? CT2840MidiException::kTimeout : code;
        check("reply " + std::to_string(function), expected);
        if (!receive) {
            // The unit keeps what it accepted before the failure; nothing follows the failed step.
            for (int p = 0; p < step; ++p) EXPECT_EQ(m_pUnit->GetProgram(p), ProgramBytes(m_cPrograms, p));
            if (programs) {
                // The unit starts with 702 zeros per program, so zeros in program 5 show that
                // nothing was sent after the failure. Program 4 itself is not compared.
                EXPECT_EQ(m_pUnit->GetProgram(step + 1), Bytes(702, 0));
            }
        }
    }
}

TEST_F(GlobalProgramTransfer, TransmitGlobalFailures) {
    RunFailures(0);
}
TEST_F(GlobalProgramTransfer, TransmitProgramsFailures) {
    RunFailures(1);
}
TEST_F(GlobalProgramTransfer, ReceiveGlobalFailures) {
    RunFailures(2);
}
TEST_F(GlobalProgramTransfer, ReceiveProgramsFailures) {
    RunFailures(3);
}

TEST_F(GlobalProgramTransfer, CancelStopsBeforeTheNextProgram) {
    EveryDispatch([&] {
        // Asked at each dispatch; the click comes once the third dump is in, and returning false
        // then removes the hook so that it is not repeated.
        if (ReceivedWithFunction(0x4C).size() < 3) return true;
        ClickCancel();
        return false;
    });
    // A cancelled transfer counts as a success: it returns true and shows no alert.
    EXPECT_TRUE(T2840Transmit(m_cPrograms));
    EXPECT_EQ(AlertCount(), 0u);
    ExpectAllClosed("cancelled");
    EXPECT_EQ(ReceivedWithFunction(0x4C).size(), 3u);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(m_pUnit->GetProgram(p), ProgramBytes(m_cPrograms, p));
    EXPECT_EQ(m_pUnit->GetProgram(3), Bytes(702, 0));
}

TEST_F(GlobalProgramTransfer, TransfersNeverNest) {
    // A transfer asked for while the file lock is held does nothing and leaves the lock held.
    m_pHost->SetFileLock(true);
    EXPECT_FALSE(T2840Transmit(m_cGlobal));
    EXPECT_FALSE(T2840Receive(m_cPrograms));
    EXPECT_TRUE(m_pHost->GetFileLock());
    EXPECT_TRUE(m_pUnit->Received().empty());
    // The transfer below would be refused too if the lock stayed held.
    m_pHost->SetFileLock(false);

    // One asked for from inside another's event dispatch likewise; the first ends normally.
    int nested = 0;
    EveryDispatch([&] {
        EXPECT_FALSE(T2840Transmit(m_cGlobal));
        // A refused attempt must not release the lock, which belongs to the outer transfer still
        // running.
        EXPECT_TRUE(m_pHost->GetFileLock());
        ++nested;
        return nested < 3;
    });
    EXPECT_TRUE(T2840Transmit(m_cPrograms));
    EXPECT_EQ(nested, 3);
    EXPECT_TRUE(ReceivedWithFunction(0x51).empty());
    EXPECT_EQ(ReceivedWithFunction(0x4C).size(), 8u);
    ExpectAllClosed("after nesting");
    EXPECT_EQ(AlertCount(), 0u);
}

}  // namespace
