// The command-line program's MIDI commands, called in process as its main calls them, on the
// simulated unit over the virtual MIDI wire: what each writes and sends compared byte for byte
// with the editor's own receive, save and open, and how a silent, garbled or stopped transfer ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/cli/T2840Cli.h"
#include "app/cli/T2840CliStop.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/screens/T2840MessageBox.h"
#include "platform/core/HfcBackends.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/media/headless/HfcHeadlessMovieAudio.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "tests/app/cli/CliTestUtil.h"
#include "tests/app/cli/MiniJson.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualMidiScope.h"

namespace {

using Bytes = CSimulatedZq7Unit::Bytes;

// Each byte is masked to 0 to 127, the range of a MIDI data byte. With seed 1 the first three are
// 71, 100 and 1 (129 & 0x7F). 29 and 71 are odd, so the bytes repeat after 128, and seeds that
// differ modulo 128 differ at every position: a program stored in the wrong place can't pass for
// the right one.
Bytes Pattern(size_t size, int seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = uint8_t((i * 29 + size_t(seed) * 71) & 0x7F);
    return b;
}

// A command's streams, read back after it ran.
class CStreams {
public:
    // open_memstream keeps the addresses of the pointer and the size and updates both on a flush
    // or close, so the object must stay where it was built.
    CStreams()
        : m_pOut(open_memstream(&m_pOutText, &m_uOutSize)),
          m_pErr(open_memstream(&m_pErrText, &m_uErrSize)) {}
    // Closing a memory stream may still move its buffer, and the buffer belongs to the caller. So
    // the streams are closed first and the texts freed after.
    ~CStreams() {
        std::fclose(m_pOut);
        std::fclose(m_pErr);
        std::free(m_pOutText);
        std::free(m_pErrText);
    }
    FILE* Out() const { return m_pOut; }
    FILE* Err() const { return m_pErr; }
    // The pointer and the size are valid only after a flush. The text is copied and not used up: a
    // second call gives the same text again, with whatever was written since.
    std::string OutText() {
        std::fflush(m_pOut);
        return std::string(m_pOutText, m_uOutSize);
    }
    std::string ErrText() {
        std::fflush(m_pErr);
        return std::string(m_pErrText, m_uErrSize);
    }

private:
    // These four must stay declared above the two streams. Members are initialized in the order of
    // declaration, so declared below they would be set back to null and 0 after open_memstream had
    // already filled them in.
    char* m_pOutText = nullptr;
    size_t m_uOutSize = 0;
    char* m_pErrText = nullptr;
    size_t m_uErrSize = 0;
    FILE* m_pOut;
    FILE* m_pErr;
};

// Each test gets its own unit, filled with known content, its own folder, and the commands as
// plain function calls in this process. What a command sent is read from the unit, what it wrote
// from the folder, what it said from the streams of the last run.
class CliTransfersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stop request belongs to the whole process and not to a test. It is cleared here and
        // again in TearDown, so that a stop asked for in one test can't end a transfer in the
        // next.
        T2840CliRequestStop(0);
        HfcInstallHeadlessBackends();
        m_pScope = std::make_unique<CVirtualMidiScope>();
        // The unit works on the scope's wire, so it is made after the scope and goes before it in
        // TearDown.
        m_pUnit = std::make_unique<CSimulatedZq7Unit>(m_pScope->Wire());
        // Banks A, B and C get 2000, 4000 and 6000 frames, and D stays empty, so a receive of the
        // whole unit meets both filled and empty banks.
        for (int b = 0; b < 4; ++b) SetUnitBank(b, b == 3 ? 0 : 2000 * (b + 1), b);
        for (int p = 0; p < 8; ++p) m_pUnit->SetProgram(p, Pattern(CSimulatedZq7Unit::kProgramSize, p + 1));
        m_pUnit->SetGlobal(Pattern(CSimulatedZq7Unit::kGlobalSize, 99));
    }
    void TearDown() override {
        T2840CliRequestStop(0);
        m_pUnit->SetFaultListener(nullptr);
        m_pUnit.reset();
        m_pScope.reset();
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    // An empty bank is a header of its own with no data. A filled one is built with the editor's
    // sample class, so that its 16 header bytes and its data are in the unit's native form and
    // agree with each other.
    void SetUnitBank(int bank, int frames, int seed) {
        if (frames == 0) {
            m_pUnit->SetBank(bank, CSimulatedZq7Unit::EmptyBankHeader(), {});
            return;
        }
        CT2840SampleData sample;
        FillBank(&sample, frames, seed);
        sample.SetSampleType(0);
        tagT2840NativeSampleInfo info;
        sample.GetNativeSampleInfo(&info);
        Bytes data(size_t(sample.GetNativeSampleDataSize()));
        sample.GetNativeSampleData(data.data(), int(data.size()));
        m_pUnit->SetBank(bank, Bytes(info.aucData, info.aucData + 16), data);
    }

    // Runs a command with the unit's ports named, as a script names them.
    int Run(T2840CliCommand command, std::vector<std::string> args) {
        // The names cross over: the program's input is the unit's MIDI Out, its output the unit's
        // MIDI In. They go after the test's own arguments, so a test that wants other ports has to
        // call the command itself.
        args.insert(args.end(), {"--midi-in", "ZQ7+ - MIDI Out", "--midi-out", "ZQ7+ - MIDI In"});
        // Fresh streams for each run: Out() and Err() give the text of the last run alone, and
        // stay readable until the next.
        m_pStreams = std::make_unique<CStreams>();
        return command(args, m_pStreams->Out(), m_pStreams->Err());
    }
    std::string Out() { return m_pStreams->OutText(); }
    std::string Err() { return m_pStreams->ErrText(); }

    // The editor's own way: its MIDI manager on the preferences' ports, then its Save As.
    template <class F>
    void EditorReceive(F&& receiveAndSave) {
        // The headless dialogs, with their file chooser: the wire and the unit stay.
        CHfcBackend<CHfcDialogBackend>::Install(std::make_unique<CHfcHeadlessDialogBackend>());
        CT2840PreferencesData prefs;
        prefs.Create();
        prefs.Destroy();
        SelectSimulatedUnitPorts(prefs);
        // The manager is handed the address of the local preferences, so it has to be destroyed
        // and released before this function returns. A failed ASSERT in the callback leaves just
        // the callback, and the two calls at the end still run.
        auto* manager = new CT2840MidiManager;
        manager->SetPreferencesData(&prefs);
        manager->Create();
        // The cast holds because the dialog backend was installed with exactly this type at the
        // top of the function.
        receiveAndSave(*manager, *static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend()));
        manager->Destroy();
        manager->Release();
    }
    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }

    CTestTempDir m_cDir{"zq7-cli-midi"};
    std::unique_ptr<CVirtualMidiScope> m_pScope;
    std::unique_ptr<CSimulatedZq7Unit> m_pUnit;
    std::unique_ptr<CStreams> m_pStreams;
};

TEST_F(CliTransfersTest, ReceiveOfEachKindWritesWhatTheEditorsReceiveAndSaveWrite) {
    EditorReceive([&](CT2840MidiManager& m, CHfcHeadlessDialogBackend& dialogs) {
        CT2840AllData doc;
        doc.Initialize();
        ASSERT_TRUE(m.ReceiveAllData(&doc));
        // The answer has to be queued before the save, which asks the file chooser while it runs
        // and has no user to wait for.
        dialogs.QueueFileChooserAnswer(Path("editor.q7a"));
        ASSERT_EQ(CT2840AllDataIO().FileSaveAs(&doc, nullptr), 2);
        CT2840SampleData bank;
        // Banks count from 0 here and from A on the command line: 1 is the bank B of the cases
        // below.
        ASSERT_TRUE(m.ReceiveSampleData(1, &bank));
        dialogs.QueueFileChooserAnswer(Path("editor.q7s"));
        ASSERT_TRUE(CT2840ZQ7SampleExporter().Export(&bank, nullptr));
        CT2840ProgramMemorySet set;
        ASSERT_TRUE(m.ReceiveProgramSet(&set));
        dialogs.QueueFileChooserAnswer(Path("editor.q7p"));
        ASSERT_EQ(CT2840ProgramMemoryDataIO().FileSaveAs(&set, nullptr), 2);
        CT2840GlobalData global;
        ASSERT_TRUE(m.ReceiveGlobalData(&global));
        dialogs.QueueFileChooserAnswer(Path("editor.q7g"));
        ASSERT_EQ(CT2840GlobalDataIO().FileSaveAs(&global, nullptr), 2);
    });
    struct {
        std::vector<std::string> what;
        const char* ext;
    } cases[] = {{{}, "q7a"}, {{"--bank", "B"}, "q7s"}, {{"--memories"}, "q7p"}, {{"--global"}, "q7g"}};
    for (const auto& c : cases) {
        std::vector<std::string> args{Path(std::string("cli.") + c.ext)};
        args.insert(args.end(), c.what.begin(), c.what.end());
        ASSERT_EQ(Run(&T2840CliReceive, args), 0) << c.ext << Err();
        EXPECT_EQ(Out(), "");
        EXPECT_EQ(Err(), "") << c.ext;
        const std::string cli = ReadFileBytes(Path(std::string("cli.") + c.ext));
        // Two empty results would compare equal too, so the content is checked for being there
        // first.
        EXPECT_FALSE(cli.empty()) << c.ext;
        EXPECT_TRUE(cli == ReadFileBytes(Path(std::string("editor.") + c.ext))) << c.ext;
    }
}

TEST_F(CliTransfersTest, TransmitOfEachKindSendsTheFilesContent) {
    // Files of content other than the unit's, made by the editor's code.
    CT2840AllData doc;
    doc.Initialize();
    // Banks A and C are filled, B and D left empty. The transmission of the whole document below
    // has to carry the empty ones as well.
    FillBank(doc.GetSampleData(0), 3000, 7);
    FillBank(doc.GetSampleData(2), 1500, 8);
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileSave(&doc, Path("song.q7a").c_str()), 2);
    ASSERT_EQ(CT2840ZQ7SampleExporter().SpecifiedFileSave(doc.GetSampleData(2), Path("c.q7s").c_str()), 2);
    ASSERT_EQ(CT2840ProgramMemoryDataIO().SpecifiedFileSave(doc.GetProgramMemorySet(), Path("m.q7p").c_str()),
              2);
    ASSERT_EQ(CT2840GlobalDataIO().SpecifiedFileSave(doc.GetGlobalData(), Path("g.q7g").c_str()), 2);
    // The bytes the unit should hold for a bank: the native data, which is what the unit stores,
    // and not the file's own layout.
    auto nativeOf = [](CT2840SampleData* s) {
        Bytes data(size_t(s->GetNativeSampleDataSize()));
        s->GetNativeSampleData(data.data(), int(data.size()));
        return data;
    };
    const Bytes memory0(
        doc.GetProgramMemoryData(0)->GetProgramMemoryData().aucData,
        doc.GetProgramMemoryData(0)->GetProgramMemoryData().aucData + CSimulatedZq7Unit::kProgramSize);
    const Bytes global(doc.GetGlobalData()->GetGlobalData().aucData,
                       doc.GetGlobalData()->GetGlobalData().aucData + CSimulatedZq7Unit::kGlobalSize);

    // The file was saved from bank C and is sent to D, index 3 on the unit: the option decides
    // where it goes, not the bank it came from.
    ASSERT_EQ(Run(&T2840CliTransmit, {Path("c.q7s"), "--bank", "D"}), 0) << Err();
    EXPECT_EQ(m_pUnit->GetBank(3).data, nativeOf(doc.GetSampleData(2)));
    ASSERT_EQ(Run(&T2840CliTransmit, {Path("m.q7p"), "--memories"}), 0) << Err();
    EXPECT_EQ(m_pUnit->GetProgram(0), memory0);
    ASSERT_EQ(Run(&T2840CliTransmit, {Path("g.q7g"), "--global"}), 0) << Err();
    EXPECT_EQ(m_pUnit->GetGlobal(), global);
    ASSERT_EQ(Run(&T2840CliTransmit, {Path("song.q7a")}), 0) << Err();
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(m_pUnit->GetBank(0).data, nativeOf(doc.GetSampleData(0)));
    // SetUp had put 4000 frames in bank B. The document's empty bank must have replaced them, not
    // been skipped.
    EXPECT_EQ(m_pUnit->GetBank(1).data, Bytes{});
    // A file of the wrong kind for WHAT, or a damaged one, sends nothing, and says which.
    m_pUnit->ClearRecords();
    // The records were cleared just above, so the check at the end covers both failing runs.
    // Status 2 is for a call that doesn't fit the file, 1 for a file that can't be used.
    EXPECT_EQ(Run(&T2840CliTransmit, {Path("g.q7g")}), 2);
    // Just the first line is compared, so the command may print more below it.
    EXPECT_EQ(Err().substr(0, Err().find('\n')),
              "zq7-cli transmit: a global data file is sent with --global");
    EXPECT_EQ(Run(&T2840CliTransmit, {Path("none.q7s"), "--bank", "A"}), 1);
    EXPECT_NE(Err().find(Path("none.q7s")), std::string::npos) << Err();
    EXPECT_TRUE(m_pUnit->Received().empty());
}

TEST_F(CliTransfersTest, AUnitThatFailsEndsTheReceiveWithItsErrorAndNoFile) {
    struct {
        const char* what;
        std::function<void(CSimulatedZq7Unit&)> arrange;
        std::vector<std::string> kind;
        const char* file;
    } cases[] = {
        {"silent", [](CSimulatedZq7Unit& u) { u.SetSilent(true); }, {"--global"}, "r.q7g"},
        {"refusing the dump",
         [](CSimulatedZq7Unit& u) { u.SetReplyOverride(1, 0x22); },
         {"--memories"},
         "r.q7p"},
        {"cut off mid-dump",
         [](CSimulatedZq7Unit& u) { u.SetDataDumpCutShort(true); },
         {"--bank", "C"},
         "r.q7s"},
    };
    for (const auto& c : cases) {
        const std::string file = Path(c.file);
        c.arrange(*m_pUnit);
        std::vector<std::string> args{file};
        args.insert(args.end(), c.kind.begin(), c.kind.end());
        EXPECT_EQ(Run(&T2840CliReceive, args), 1) << c.what;
        EXPECT_EQ(Out(), "") << c.what;
        const std::string err = Err();
        // One line break means one line of error, which must also name the port the unit was
        // addressed on.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_NE(err.find("ZQ7+ - MIDI In"), std::string::npos) << c.what << ": " << err;
        EXPECT_FALSE(FileExists(file)) << c.what;
        // The same unit serves all the cases, so silence and the cut dump are switched off again
        // before the next one.
        m_pUnit->SetSilent(false);
        m_pUnit->SetDataDumpCutShort(false);
    }
    // The whole folder is looked at, not the target name alone: a temporary file left behind would
    // show here.
    EXPECT_EQ(FolderEntries(m_cDir.Path()), std::vector<std::string>{});
}

TEST_F(CliTransfersTest, AStopEndsTheTransferAtItsNextStepAndWritesNothing) {
    // Banks of full length make the transfer long enough for the stop to land inside it.
    for (int b = 0; b < 4; ++b) SetUnitBank(b, CT2840SampleData::kMaxFrames, b);
    // The stop comes while the first bank's dump arrives, as a signal would.
    std::atomic<bool> done{false};
    // The thread waits for the unit's third message. The flag ends the wait if the command returns
    // earlier; without it the join below would hang.
    std::thread stopper([&] {
        while (!done && m_pUnit->Received().size() < 3) usleep(200);
        T2840CliRequestStop(SIGINT);
    });
    // The status is 128 plus the signal's number, as a shell reports it: SIGINT is 2, which gives
    // 130.
    EXPECT_EQ(Run(&T2840CliReceive, {Path("all.q7a")}), 130) << Err();
    done = true;
    stopper.join();
    EXPECT_NE(Err().find("stopped"), std::string::npos) << Err();
    EXPECT_FALSE(FileExists(Path("all.q7a")));
    EXPECT_EQ(FolderEntries(m_cDir.Path()), std::vector<std::string>{});

    // A transmission stops between its slices: the unit has not taken the whole document.
    T2840CliRequestStop(0);
    CT2840AllData doc;
    doc.Initialize();
    // The seeds 9 to 12 differ from the 0 to 3 the unit's banks were filled with above, so a bank
    // on the unit shows whether it came from the file.
    for (int b = 0; b < 4; ++b) FillBank(doc.GetSampleData(b), CT2840SampleData::kMaxFrames, 9 + b);
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileSave(&doc, Path("song.q7a").c_str()), 2);
    m_pUnit->ClearRecords();
    // The flag is still true from the first half. Left so, the second thread would ask for its
    // stop at once and not wait for the fourth message.
    done = false;
    std::thread stopper2([&] {
        while (!done && m_pUnit->Received().size() < 4) usleep(200);
        T2840CliRequestStop(SIGTERM);
    });
    // SIGTERM is 15, and 128 + 15 is 143: the status tells which signal stopped the command.
    EXPECT_EQ(Run(&T2840CliTransmit, {Path("song.q7a")}), 143) << Err();
    done = true;
    stopper2.join();
    Bytes last(size_t(doc.GetSampleData(3)->GetNativeSampleDataSize()));
    doc.GetSampleData(3)->GetNativeSampleData(last.data(), int(last.size()));
    EXPECT_NE(m_pUnit->GetBank(3).data, last);
}

// A stopped transmission has changed the unit as far as it went, and says how far: the banks it
// names as sent are the file's on the unit, the others as they were.
TEST_F(CliTransfersTest, AStoppedTransmissionSaysWhatReachedTheUnit) {
    CT2840AllData doc;
    doc.Initialize();
    for (int b = 0; b < 4; ++b) FillBank(doc.GetSampleData(b), CT2840SampleData::kMaxFrames, 21 + b);
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileSave(&doc, Path("song.q7a").c_str()), 2);
    // True once the unit's bank equals the file's bank byte for byte, so a bank that arrived in
    // part doesn't count. The stopping thread uses it to time the stop, the test afterwards to
    // count the banks.
    auto sent = [&](int bank) {
        Bytes data(size_t(doc.GetSampleData(bank)->GetNativeSampleDataSize()));
        doc.GetSampleData(bank)->GetNativeSampleData(data.data(), int(data.size()));
        return m_pUnit->GetBank(bank).data == data;
    };
    // The stop once the first bank is there.
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done && !sent(0)) usleep(1000);
        T2840CliRequestStop(SIGINT);
    });
    EXPECT_EQ(Run(&T2840CliTransmit, {Path("song.q7a")}), 130) << Err();
    done = true;
    stopper.join();
    int banks = 0;
    while (banks < 4 && sent(banks)) ++banks;
    // The loop above counts the banks from A up to the first that isn't the file's. This makes
    // sure that no later one arrived out of turn, which the message could not express.
    for (int b = banks; b < 4; ++b) EXPECT_FALSE(sent(b)) << b;
    // Indexed by the number of whole banks that arrived: with A and B there, banks is 2 and the
    // third text applies. Where the stop lands depends on timing, so the text is chosen by what
    // the unit holds.
    const char* expected[] = {
        "stopped before anything reached the unit: the unit is as it was",
        "stopped after bank A: the unit holds bank A from the file, the rest as it was",
        "stopped after bank B: the unit holds banks A and B from the file, the rest as it was",
        "stopped after bank C: the unit holds banks A to C from the file, the rest as it was",
    };
    // With all four banks sent there is no text to compare: this ends the test before index 4
    // would read past the array.
    ASSERT_LT(banks, 4) << "the stop came too late to test";
    EXPECT_EQ(Err(), std::string("zq7-cli transmit: ") + expected[banks] + "\n");
}

TEST_F(CliTransfersTest, APortTheOptionsNameThatIsNotThereIsSaidAndNothingIsSent) {
    SetUnitBank(0, 4800, 5);
    CT2840AllData doc;
    doc.Initialize();
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileSave(&doc, Path("song.q7a").c_str()), 2);
    m_pUnit->ClearRecords();
    struct {
        T2840CliCommand command;
        std::vector<std::string> args;
        const char* missing;
    } cases[] = {
        {&T2840CliTransmit,
         {Path("song.q7a"), "--midi-in", "Nowhere", "--midi-out", "ZQ7+ - MIDI In"},
         "Nowhere"},
        {&T2840CliReceive,
         {Path("back.q7a"), "--midi-in", "ZQ7+ - MIDI Out", "--midi-out", "ZQ7+ 2"},
         "ZQ7+ 2"},
        {&T2840CliPorts, {"--midi-in", "Elsewhere"}, "Elsewhere"},
    };
    // The commands are called directly, since Run would add the names of the ports that do exist.
    for (const auto& c : cases) {
        CStreams streams;
        EXPECT_EQ(c.command(c.args, streams.Out(), streams.Err()), 1) << c.missing;
        EXPECT_EQ(streams.OutText(), "");
        // The text is compared from behind the first colon and space, which drops the program and
        // command name that differs from case to case.
        EXPECT_EQ(streams.ErrText().substr(streams.ErrText().find(": ") + 2),
                  std::string("no MIDI port named ") + c.missing + "; `zq7-cli ports` lists them\n");
    }
    EXPECT_TRUE(m_pUnit->Received().empty());
    EXPECT_FALSE(FileExists(Path("back.q7a")));
}

// The file is checked as its save will find it before the unit is asked for anything.
TEST_F(CliTransfersTest, AReceiveIntoAFileThatCantBeWrittenFailsBeforeTheUnitIsAsked) {
    ASSERT_EQ(mkdir(Path("folder.q7a").c_str(), 0755), 0);
    // The expected reason is the editor's own message. Its line breaks become spaces because the
    // command keeps an error on one line.
    std::string openFailed = CT2840MessageBox::GetMessageText(1);
    std::replace(openFailed.begin(), openFailed.end(), '\n', ' ');
    // A folder that doesn't exist, a folder in the place of the file, and the missing folder once
    // more for another kind of file.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {Path("none/out.q7a")}, {Path("folder.q7a")}, {Path("none/out.q7g"), "--global"}}) {
        EXPECT_EQ(Run(&T2840CliReceive, args), 1) << args[0];
        EXPECT_EQ(Err(), "zq7-cli receive: " + args[0] + ": " + openFailed + "\n");
    }
    EXPECT_TRUE(m_pUnit->Received().empty());
    // Just the folder made above is there: the failed runs have neither created the missing folder
    // nor left a file.
    EXPECT_EQ(FolderEntries(m_cDir.Path()), std::vector<std::string>{"folder.q7a"});
}

TEST_F(CliTransfersTest, ATransmittedFileLongerThanABankIsCutAndSaysSo) {
    // 48000 * 15 frames at 48000 a second are 15 seconds, the 0:15 of the message. Cutting is no
    // failure: the status stays 0 and the message goes to the error stream.
    WriteWave(Path("long.wav"), 48000, 48000 * 15);
    ASSERT_EQ(Run(&T2840CliTransmit, {Path("long.wav"), "--bank", "B"}), 0) << Err();
    EXPECT_EQ(Err(), "zq7-cli transmit: " + Path("long.wav") +
                         ": longer than a bank holds: the first 13.99 s of 0:15 kept\n");
    EXPECT_GT(CSimulatedZq7Unit::FramesOf(m_pUnit->GetBank(1).header), 0);
}

TEST_F(CliTransfersTest, PortsListsBothWaysMarksTheChosenAndFindsTheUnit) {
    ASSERT_EQ(Run(&T2840CliPorts, {"--json", "--find"}), 0) << Err();
    const std::string out = Out();
    int unitPorts = 0, chosen = 0, lines = 0;
    size_t start = 0;
    while (start < out.size()) {
        // One JSON object to a line, and the last line must end in a line break too. The flags are
        // added up as 0 or 1, which gives the number of ports that carry them.
        const size_t end = out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        bool ok = false;
        const tagJson port = CMiniJsonReader(out.substr(start, end - start)).Read(&ok);
        ASSERT_TRUE(ok) << out.substr(start, end - start);
        EXPECT_TRUE(port["direction"].text == "in" || port["direction"].text == "out");
        unitPorts += port["unit"].boolean;
        chosen += port["chosen"].boolean;
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(unitPorts, 2);
    EXPECT_EQ(chosen, 2);
    ASSERT_EQ(Run(&T2840CliPorts, {}), 0) << Err();
    EXPECT_NE(Out().find("* ZQ7+ - MIDI Out"), std::string::npos) << Out();
}

TEST_F(CliTransfersTest, ATerminalSeesTheProgressBarUnlessQuiet) {
    // The error stream a terminal: a pseudo-terminal, read from its other side.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    FILE* terminal = fdopen(slave, "w");
    // Reads until nothing has come for 100 ms. It also empties the terminal, so that the next call
    // sees just what was written after this one.
    auto drain = [&] {
        std::string seen;
        char buffer[4096];
        pollfd p{master, POLLIN, 0};
        while (poll(&p, 1, 100) > 0) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, size_t(n));
        }
        return seen;
    };
    const std::vector<std::string> ports{"--midi-in", "ZQ7+ - MIDI Out", "--midi-out", "ZQ7+ - MIDI In"};
    // Run would give the command a memory stream for its errors, which is no terminal. Here the
    // command gets the pseudo-terminal, and the ordinary output is still caught in memory.
    CStreams streams;
    std::vector<std::string> args{Path("bar.q7p"), "--memories"};
    args.insert(args.end(), ports.begin(), ports.end());
    ASSERT_EQ(T2840CliReceive(args, streams.Out(), terminal), 0);
    const std::string bar = drain();
    EXPECT_NE(bar.find("100%"), std::string::npos) << bar;
    // A carriage return takes the cursor back to the start of the line, so the bar is drawn over
    // itself.
    EXPECT_NE(bar.find('\r'), std::string::npos) << bar;
    EXPECT_NE(bar.find(" kB"), std::string::npos) << bar;
    EXPECT_EQ(streams.OutText(), "");

    args = {Path("quiet.q7p"), "--memories", "--quiet"};
    args.insert(args.end(), ports.begin(), ports.end());
    ASSERT_EQ(T2840CliReceive(args, streams.Out(), terminal), 0);
    EXPECT_EQ(drain(), "");
    // fdopen took over the slave's descriptor, so fclose closes it as well. The master was never
    // wrapped in a stream and needs a close of its own.
    std::fclose(terminal);
    close(master);
}

// The movie import of a program without a host: MP3 and M4A whenever the movie backend is there.
TEST_F(CliTransfersTest, ImportTakesMoviesWhenTheMovieImportIsThere) {
    // Three bytes and no audio: what the import gets in the second run comes from the movie
    // backend, which knows the file by its path.
    FILE* f = std::fopen(Path("loop.mp3").c_str(), "wb");
    std::fputs("ID3", f);
    std::fclose(f);
    std::vector<std::string> args{Path("loop.mp3"), "--bank", "B", Path("song.q7a")};
    EXPECT_EQ(Run(&T2840CliImport, args), 1);
    EXPECT_FALSE(FileExists(Path("song.q7a")));

    // The movie is added before the backend is installed, because the install takes the backend
    // over and leaves this pointer null.
    auto movies = std::make_unique<CHfcHeadlessMovieAudio>();
    CHfcHeadlessMovieAudio::tagMovie movie;
    movie.frames.assign(2 * 4800, 0.25f);
    movies->AddMovie(Path("loop.mp3"), movie);
    CHfcBackend<CHfcMovieAudio>::Install(std::move(movies));
    EXPECT_EQ(Run(&T2840CliImport, args), 0) << Err();
    // Taken out again here, because TearDown removes the event loop but not the movie backend, and
    // a later test would still find it.
    CHfcBackend<CHfcMovieAudio>::Install(nullptr);
    CT2840AllData back;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&back, Path("song.q7a").c_str()), 2);
    EXPECT_GT(back.GetSampleData(1)->GetLoadedSampleFrameLength(), 0);
    // Bank A is still empty, so the sound went to the bank named by the option and not to the
    // first free one.
    EXPECT_EQ(back.GetSampleData(0)->GetLoadedSampleFrameLength(), 0);
}

// The program runs as a process of its own, out of reach of a virtual wire in this one, so it
// looks for the machine's real sequencer. Hence no fixture, and a skip where a sequencer can be
// opened.
TEST(CliWithoutSequencer, TheMidiCommandsSayThereIsNoSequencerAndFail) {
    if (access("/dev/snd/seq", R_OK | W_OK) == 0)
        GTEST_SKIP() << "this machine has a MIDI sequencer: the case is for one without";
    CTestTempDir dir("zq7-cli-noseq");
    const std::string song = dir.PathOf("song.q7a");
    {
        // The backends are needed just to save the song in this process. The song is a valid file,
        // so that transmit has no other reason to fail than the sequencer.
        HfcInstallHeadlessBackends();
        CT2840AllData doc;
        doc.Initialize();
        ASSERT_EQ(CT2840AllDataIO().SpecifiedFileSave(&doc, song.c_str()), 2);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"ports"}, {"ports", "--find"}, {"receive", dir.PathOf("out.q7a")}, {"transmit", song}}) {
        const tagCliResult r = RunCliProcess(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        // The message stands behind the program's name alone, without the command's, so it is the
        // same for all four calls.
        EXPECT_EQ(r.err, "zq7-cli: no MIDI sequencer (ALSA): no MIDI ports to reach the unit\n") << args[0];
    }
    EXPECT_FALSE(FileExists(dir.PathOf("out.q7a")));
}

}  // namespace
