// The command-line program's file commands, run as the built program: what a script sees of
// info, export, import and convert on real files, their exit statuses and streams.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/T2840AiffExporter.h"
#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/audio/T2840WaveExporter.h"
#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840RecoveryCopy.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840UndoHistory.h"
#include "app/screens/T2840MessageBox.h"
#include "platform/core/HfcBackends.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "tests/app/cli/CliTestUtil.h"
#include "tests/app/cli/MiniJson.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/FailingSystemCall.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kBankAFrames = 4800;
constexpr int kBankCFrames = 9600;
// The global data's MIDI channel, shown from 1.
constexpr int kGlobalChannel = 10;

// A document with two banks of audio, saved by the editor's Save As, and the editor's own exports
// of its bank A to compare the program's with.
class CliFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        m_pDialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
        m_pDoc = std::make_unique<CT2840AllData>();
        m_pDoc->Initialize();
        FillBank(m_pDoc->GetSampleData(0), kBankAFrames, 3);
        m_pDoc->GetSampleData(0)->SetSampleType(0);
        m_pDoc->GetSampleData(0)->SetBeat(0);
        FillBank(m_pDoc->GetSampleData(2), kBankCFrames, 4);
        m_pDoc->GetSampleData(2)->SetOriginalTempo(98.5);
        m_pDoc->GetGlobalData()->SetParameter(EfMakeId(kGlobalChannel, -1), 5);
        m_pDialogs->QueueFileChooserAnswer(Path("song.q7a"));
        ASSERT_EQ(CT2840AllDataIO().FileSaveAs(m_pDoc.get(), nullptr), 2);
    }
    void TearDown() override { CHfcBackend<CHfcEventLoop>::Install(nullptr); }

    std::string Path(const std::string& name) const { return m_cDir.PathOf(name); }
    // The editor's Export of a bank of the document as a WAVE file.
    std::string EditorWave(int bank, const std::string& name) {
        m_pDialogs->QueueFileChooserAnswer(Path(name));
        EXPECT_TRUE(CT2840WaveExporter().Export(m_pDoc->GetSampleData(bank), nullptr));
        return ReadFileBytes(Path(name));
    }
    // A copy of song.q7a damaged in its first chunk.
    std::string Damaged(const std::string& name) {
        std::string bytes = ReadFileBytes(Path("song.q7a"));
        bytes[600] = char(bytes[600] ^ 0x5A);
        FILE* f = std::fopen(Path(name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return Path(name);
    }
    // The files the folder holds besides those given: any temporary left behind shows here.
    std::vector<std::string> Leftovers(const std::vector<std::string>& known) {
        std::vector<std::string> extra;
        for (const std::string& name : FolderEntries(m_cDir.Path()))
            if (std::find(known.begin(), known.end(), name) == known.end()) extra.push_back(name);
        return extra;
    }

    CTestTempDir m_cDir{"zq7-cli-files"};
    CHfcHeadlessDialogBackend* m_pDialogs = nullptr;
    std::unique_ptr<CT2840AllData> m_pDoc;
};

TEST(CliProgram, AnswersHelpVersionAndUsageErrorsWithTheirStatuses) {
    struct {
        std::vector<std::string> args;
        int status;
        const char* out;  // what stdout begins with; null for nothing at all
    } cases[] = {
        {{"--version"}, 0, "zq7-cli 1.0.0\n"},
        {{"-V"}, 0, "zq7-cli 1.0.0\n"},
        {{"--help"}, 0, "Usage: zq7-cli [OPTION]... COMMAND"},
        {{"help"}, 0, "Usage: zq7-cli [OPTION]... COMMAND"},
        {{"help", "export"}, 0, "Usage: zq7-cli export DOC.q7a"},
        {{"--quiet", "help", "import"}, 0, "Usage: zq7-cli import AUDIO..."},
        {{"help", "backup"}, 2, nullptr},
        {{"help", "help"}, 0, "Usage: zq7-cli [OPTION]... COMMAND"},
        {{"--help", "info"}, 0, "Usage: zq7-cli info [--json] FILE..."},
        {{"--", "info", "--help"}, 0, "Usage: zq7-cli info [--json] FILE..."},
        {{"--quiet", "--", "help"}, 0, "Usage: zq7-cli [OPTION]... COMMAND"},
        {{"--"}, 2, nullptr},
        {{"--version", "extra"}, 2, nullptr},
        {{"--quiet"}, 2, nullptr},
        {{"info", "--quiet=yes", "x.q7a"}, 2, nullptr},
        {{"export", "song.q7a", "--bank=", "a.wav"}, 2, nullptr},
        {{}, 2, nullptr},
        {{"backup"}, 2, nullptr},
        {{"info"}, 2, nullptr},
        {{"info", "--frobnicate", "x.q7a"}, 2, nullptr},
        {{"export", "song.q7a", "--bank", "E", "a.wav"}, 2, nullptr},
        {{"export", "song.q7a", "--bank", "A", "a.mp3"}, 2, nullptr},
        {{"import", "a.wav", "b.wav", "--bank", "D", "song.q7a"}, 2, nullptr},
        {{"convert", "old.zqa", "new.q7g"}, 2, nullptr},
        {{"receive", "out.q7a", "--bank", "A", "--global"}, 2, nullptr},
        {{"receive", "out.q7g", "--memories"}, 2, nullptr},
        {{"transmit"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        const tagCliResult r = RunCliProcess(c.args);
        const std::string shown =
            c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(r.status, c.status) << shown << "\n" << r.err;
        if (c.out) {
            EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << shown << ": " << r.out;
            EXPECT_EQ(r.err, "") << shown;
        } else {
            EXPECT_EQ(r.out, "") << shown;
            EXPECT_NE(r.err, "") << shown;
        }
    }
    for (const char* command : {"ports", "receive", "transmit", "info", "export", "import", "convert"}) {
        const tagCliResult r = RunCliProcess({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.out.rfind(std::string("Usage: zq7-cli ") + command, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "") << command;
    }
}

// The program checks the resources it reads, and only those: a folder without the messages is a
// broken installation, one without the editor's pictures is not.
TEST(CliProgram, AResourceItReadsThatIsMissingIsNamedAndNothingRuns) {
    const char* shipped = std::getenv("ZQ7_RESOURCES");
    ASSERT_NE(shipped, nullptr);
    const std::string saved = shipped;
    CTestTempDir folder("zq7-cli-resources");
    std::filesystem::copy_file(saved + "/main.ui", folder.PathOf("main.ui"));
    setenv("ZQ7_RESOURCES", folder.Path().c_str(), 1);
    const tagCliResult without = RunCliProcess({"info", "none.q7a"});
    std::filesystem::copy_file(saved + "/Messages.txt", folder.PathOf("Messages.txt"));
    const tagCliResult with = RunCliProcess({"info", "none.q7a"});
    setenv("ZQ7_RESOURCES", saved.c_str(), 1);
    EXPECT_EQ(without.status, 1);
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(without.err, "zq7-cli: missing resource: " + folder.PathOf("Messages.txt") +
                               ": No such file or directory\n");
    // With both it runs, and fails only on the file named.
    EXPECT_EQ(with.status, 1);
    EXPECT_EQ(with.err.find("missing resource"), std::string::npos) << with.err;
    EXPECT_NE(with.err.find("none.q7a"), std::string::npos) << with.err;
}

TEST_F(CliFilesTest, MapsNoToolkitRunsWithoutADisplayAndStopsOnASignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        // A long run: the same document thousands of times, looked at while it runs.
        std::vector<std::string> args{ZQ7_CLI_PATH, "info"};
        for (int i = 0; i < 20000; ++i) args.push_back(Path("song.q7a"));
        int outPipe[2];
        ASSERT_EQ(pipe(outPipe), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            dup2(outPipe[1], 1);
            dup2(outPipe[1], 2);
            close(outPipe[0]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(outPipe[1]);
        // Once its first results are out, every library it uses is in.
        std::string said;
        char buffer[4096];
        while (said.find("memory 8") == std::string::npos) {
            const ssize_t n = read(outPipe[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, size_t(n));
        }
        const std::string maps = ReadFileBytes("/proc/" + std::to_string(pid) + "/maps");
        EXPECT_NE(maps.find("zq7-cli"), std::string::npos);
        EXPECT_NE(maps.find("libglib"), std::string::npos);
        EXPECT_EQ(maps.find("libgtk"), std::string::npos) << maps;
        EXPECT_EQ(maps.find("libgdk"), std::string::npos) << maps;
        kill(pid, signal);
        ssize_t n;
        while ((n = read(outPipe[0], buffer, sizeof buffer)) > 0) said.append(buffer, size_t(n));
        close(outPipe[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_NE(said.find("zq7-cli info: stopped\n"), std::string::npos) << said.substr(said.size() - 200);
        EXPECT_EQ(said.find("display"), std::string::npos);
    }
}

TEST_F(CliFilesTest, InfoSaysWhatTheDocumentHoldsAsTextAndAsJson) {
    const tagCliResult text = RunCliProcess({"info", Path("song.q7a")});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_NE(text.out.find("song.q7a: all data"), std::string::npos) << text.out;
    // What the editor's open makes of the file: a one-shot bank plays the frames it holds, a loop
    // the length its tempo and beats give, which its export writes; what it holds is said beside.
    CT2840AllData opened;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&opened, Path("song.q7a").c_str()), 2);
    const int framesC = opened.GetSampleData(2)->GetPlayLength();
    const int storedC = opened.GetSampleData(2)->GetLoadedSampleFrameLength();
    ASSERT_NE(framesC, storedC);
    EXPECT_EQ(opened.GetSampleData(0)->GetLoadedSampleFrameLength(), kBankAFrames);
    EXPECT_NE(text.out.find("bank A: 4800 frames, 0.100 s, 48000 Hz, tempo 120.0, 1 beats, one shot"),
              std::string::npos)
        << text.out;
    char loop[96];
    std::snprintf(loop, sizeof loop, "bank C: %d frames, %.3f s (stored: %d frames, %.3f s), 48000 Hz",
                  framesC, framesC / 48000.0, storedC, storedC / 48000.0);
    EXPECT_NE(text.out.find(loop), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("memory 8: "), std::string::npos) << text.out;
    // The length given is the one the bank's export writes.
    ASSERT_EQ(RunCliProcess({"export", Path("song.q7a"), "--bank", "C", Path("c.wav")}).status, 0);
    EXPECT_EQ(ReadFileBytes(Path("c.wav")).size(), 44 + size_t(framesC) * 4);

    const tagCliResult json = RunCliProcess({"info", "--json", Path("song.q7a"), Path("song.q7a")});
    ASSERT_EQ(json.status, 0) << json.err;
    // One object a line, one line per file.
    size_t start = 0;
    int objects = 0;
    while (start < json.out.size()) {
        const size_t end = json.out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        bool ok = false;
        const tagJson o = CMiniJsonReader(json.out.substr(start, end - start)).Read(&ok);
        ASSERT_TRUE(ok) << json.out.substr(start, end - start);
        EXPECT_EQ(o["kind"].text, "all data");
        EXPECT_EQ(o["file"].text, Path("song.q7a"));
        ASSERT_EQ(o["banks"].items.size(), 4u);
        const tagJson& c = o["banks"].items[2];
        EXPECT_EQ(c["bank"].text, "C");
        EXPECT_EQ(c["frames"].number, framesC);
        EXPECT_NEAR(c["seconds"].number, framesC / 48000.0, 0.0005);
        EXPECT_EQ(c["stored_frames"].number, storedC);
        EXPECT_NEAR(c["stored_seconds"].number, storedC / 48000.0, 0.0005);
        EXPECT_FALSE(o["banks"].items[0].Has("stored_frames")) << "bank A plays what it holds";
        EXPECT_EQ(c["rate"].number, 48000);
        EXPECT_DOUBLE_EQ(c["tempo"].number, 98.5);
        EXPECT_EQ(c["beats"].number, CT2840SampleData::BeatIndexToBeats(4));
        EXPECT_EQ(c["play"].text, "loop");
        EXPECT_EQ(c["slices"].items.size(), 8u);
        ASSERT_EQ(o["memories"].items.size(), 8u);
        // By the programs' names, not their numbers.
        EXPECT_EQ(o["memories"].items[0]["name"].text.rfind("program ", 0), std::string::npos);
        // The global settings by their captions on the Global page, valued as it shows them.
        EXPECT_EQ(o["global"]["Global MIDI Channel"].text, "6");
        EXPECT_TRUE(o["global"].Has("Pad Scroll Text"));
        EXPECT_EQ(o["global"]["MIDI filter Note"].text.empty(), false);
        ++objects;
        start = end + 1;
    }
    EXPECT_EQ(objects, 2);
}

// A recovery copy is the all-data file it says it is: a bank at 44.1 kHz comes out of it at the
// device's rate, as a Save writes it.
TEST_F(CliFilesTest, InfoReadsARecoveryCopyAsTheAllDataFileItIs) {
    FillOneShot(*m_pDoc->GetSampleData(1), 44100, 44100);
    CT2840UndoHistory history;
    ASSERT_TRUE(history.Reset(m_pDoc.get()));
    tagT2840DocumentParts parts;
    ASSERT_TRUE(history.GetPresent(&parts));
    CT2840RecoveryCopy copy(Path("recovery"), "copy-x");
    ASSERT_TRUE(copy.Write(parts, T2840DescribeDocument(Path("song.q7a"), "song.q7a", tagHfcFileIdentity()),
                           nullptr));
    const tagCliResult info = RunCliProcess({"info", copy.GetCopyPath()});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("copy-x.q7a: all data"), std::string::npos) << info.out;
    const size_t bankB = info.out.find("bank B: ");
    ASSERT_NE(bankB, std::string::npos) << info.out;
    const std::string line = info.out.substr(bankB, info.out.find('\n', bankB) - bankB);
    EXPECT_NE(line.find(" s, 48000 Hz"), std::string::npos) << line;
    EXPECT_NE(line.find("one shot"), std::string::npos) << line;
}

TEST_F(CliFilesTest, InfoOfABadFileSaysWhichAndWhyAndGoesOnWithTheOthers) {
    const std::string damaged = Damaged("damaged.q7a");
    const tagCliResult r = RunCliProcess({"info", Path("missing.q7a"), damaged, Path("song.q7a")});
    EXPECT_EQ(r.status, 1);
    // The good file's result still reaches stdout; each failure is one line on stderr.
    EXPECT_NE(r.out.find("song.q7a: all data"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_NE(r.err.find(Path("missing.q7a") + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(damaged + ": "), std::string::npos) << r.err;
    // Each in its own words: the system's for the missing file, the editor's for the damaged one.
    EXPECT_NE(r.err.find(Path("missing.q7a") + ": could not be read: No such file or directory\n"),
              std::string::npos)
        << r.err;
    std::string damagedText = CT2840MessageBox::GetMessageText(CT2840FileException::kCheckSum + 1);
    std::replace(damagedText.begin(), damagedText.end(), '\n', ' ');
    EXPECT_NE(r.err.find(damaged + ": " + damagedText), std::string::npos) << r.err;
}

TEST_F(CliFilesTest, ExportWritesTheEditorsExportByteForByte) {
    const std::string editorWave = EditorWave(0, "editor.wav");
    ASSERT_FALSE(editorWave.empty());
    const tagCliResult r = RunCliProcess({"export", Path("song.q7a"), "--bank", "A", Path("bank.wav")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(ReadFileBytes(Path("bank.wav")) == editorWave);

    // The other two kinds, of another bank, against the editor's exports of them.
    m_pDialogs->QueueFileChooserAnswer(Path("editor.q7s"));
    ASSERT_TRUE(CT2840ZQ7SampleExporter().Export(m_pDoc->GetSampleData(2), nullptr));
    m_pDialogs->QueueFileChooserAnswer(Path("editor.aif"));
    ASSERT_TRUE(CT2840AiffExporter().Export(m_pDoc->GetSampleData(2), nullptr));
    for (const char* kind : {"q7s", "aif"}) {
        const std::string name = std::string("bank.") + kind;
        const tagCliResult k = RunCliProcess({"export", Path("song.q7a"), "--bank", "c", Path(name)});
        EXPECT_EQ(k.status, 0) << name << k.err;
        EXPECT_TRUE(ReadFileBytes(Path(name)) == ReadFileBytes(Path(std::string("editor.") + kind))) << name;
    }
}

TEST_F(CliFilesTest, AFailedExportWritesNothingAndLeavesTheOldFile) {
    const std::string keep = "the old file";
    auto writeOld = [&](const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(keep.data(), 1, keep.size(), f);
        std::fclose(f);
    };
    // A folder and a file in it that the user may write neither of (the file alone would be
    // written in place); as the user nobody where the test runs as root, who may write anywhere.
    ASSERT_EQ(chmod(m_cDir.Path().c_str(), 0711), 0);
    ASSERT_EQ(mkdir(Path("locked").c_str(), 0755), 0);
    writeOld(Path("locked/old.wav"));
    writeOld(Path("full.wav"));
    ASSERT_EQ(chmod(Path("locked/old.wav").c_str(), 0444), 0);
    ASSERT_EQ(chmod(Path("locked").c_str(), 0555), 0);
    struct {
        const char* what;
        std::vector<std::string> args;
        long limit;
        std::string target;
    } cases[] = {
        {"missing document", {"export", Path("none.q7a"), "--bank", "A", Path("x.wav")}, -1, Path("x.wav")},
        {"damaged document", {"export", Damaged("bad.q7a"), "--bank", "A", Path("y.wav")}, -1, Path("y.wav")},
        {"full disk", {"export", Path("song.q7a"), "--bank", "A", Path("full.wav")}, 4096, Path("full.wav")},
        {"unwritable folder",
         {"export", Path("song.q7a"), "--bank", "A", Path("locked/old.wav")},
         -1,
         Path("locked/old.wav")},
    };
    for (const auto& c : cases) {
        tagCliRunOptions options;
        options.fileSizeLimit = c.limit;
        options.asNobody = std::string(c.what) == "unwritable folder";
        const tagCliResult r = RunCliProcess(c.args, options);
        EXPECT_EQ(r.status, 1) << c.what << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        const bool hadOld = c.target == Path("full.wav") || c.target == Path("locked/old.wav");
        if (hadOld)
            EXPECT_EQ(ReadFileBytes(c.target), keep) << c.what;
        else
            EXPECT_FALSE(FileExists(c.target)) << c.what;
    }
    chmod(Path("locked").c_str(), 0755);
    EXPECT_EQ(Leftovers({"song.q7a", "bad.q7a", "locked", "full.wav"}), std::vector<std::string>{});
    EXPECT_EQ(FolderEntries(Path("locked")), std::vector<std::string>{"old.wav"});
}

TEST_F(CliFilesTest, ImportFillsTheBanksFromTheNamedOneAsTheEditorsImportDoes) {
    EditorWave(0, "one.wav");
    EditorWave(2, "two.wav");
    // Into a new document, B and C.
    const tagCliResult made =
        RunCliProcess({"import", Path("one.wav"), Path("two.wav"), "--bank", "B", Path("new.q7a")});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "");
    // The editor's Import of the same files into a new document, saved by its Save As.
    CT2840AllData expected;
    expected.Initialize();
    ASSERT_EQ(
        CT2840ExternalSampleImporter().SpecifiedFileOpen(expected.GetSampleData(1), Path("one.wav").c_str()),
        2);
    ASSERT_EQ(
        CT2840ExternalSampleImporter().SpecifiedFileOpen(expected.GetSampleData(2), Path("two.wav").c_str()),
        2);
    m_pDialogs->QueueFileChooserAnswer(Path("expected.q7a"));
    ASSERT_EQ(CT2840AllDataIO().FileSaveAs(&expected, nullptr), 2);
    EXPECT_TRUE(ReadFileBytes(Path("new.q7a")) == ReadFileBytes(Path("expected.q7a")));

    // Into an existing document, as the editor opens it, imports into bank D and saves it: the
    // bank's own settings before the import count, and the other banks stay.
    CT2840AllData opened;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&opened, Path("song.q7a").c_str()), 2);
    ASSERT_EQ(
        CT2840ExternalSampleImporter().SpecifiedFileOpen(opened.GetSampleData(3), Path("two.wav").c_str()),
        2);
    m_pDialogs->QueueFileChooserAnswer(Path("expected-song.q7a"));
    ASSERT_EQ(CT2840AllDataIO().FileSaveAs(&opened, nullptr), 2);
    const tagCliResult into = RunCliProcess({"import", Path("two.wav"), "--bank", "D", Path("song.q7a")});
    ASSERT_EQ(into.status, 0) << into.err;
    EXPECT_TRUE(ReadFileBytes(Path("song.q7a")) == ReadFileBytes(Path("expected-song.q7a")));
    CT2840AllData back;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&back, Path("song.q7a").c_str()), 2);
    EXPECT_EQ(back.GetSampleData(0)->GetLoadedSampleFrameLength(), kBankAFrames);
}

TEST_F(CliFilesTest, AFailedImportLeavesTheDocumentAsItWas) {
    EditorWave(0, "one.wav");
    const std::string before = ReadFileBytes(Path("song.q7a"));
    FILE* f = std::fopen(Path("noise.wav").c_str(), "wb");
    std::fputs("RIFF but nothing a wave file holds", f);
    std::fclose(f);
    // A WAVE file of 16-bit mono at 48 kHz whose data chunk is empty.
    const unsigned char kEmptyWave[] = {
        'R', 'I', 'F',  'F',  36, 0, 0, 0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0, 1, 0,
        1,   0,   0x80, 0xBB, 0,  0, 0, 0x77, 1,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
    f = std::fopen(Path("zero.wav").c_str(), "wb");
    std::fwrite(kEmptyWave, 1, sizeof kEmptyWave, f);
    std::fclose(f);
    struct {
        const char* what;
        std::vector<std::string> args;
        long limit;
    } cases[] = {
        {"damaged audio",
         {"import", Path("one.wav"), Path("noise.wav"), "--bank", "A", Path("song.q7a")},
         -1},
        {"missing audio", {"import", Path("gone.wav"), "--bank", "A", Path("song.q7a")}, -1},
        {"audio of no frames", {"import", Path("zero.wav"), "--bank", "A", Path("song.q7a")}, -1},
        {"damaged document", {"import", Path("one.wav"), "--bank", "A", Damaged("bad.q7a")}, -1},
        {"full disk", {"import", Path("one.wav"), "--bank", "B", Path("song.q7a")}, 8192},
    };
    for (const auto& c : cases) {
        const tagCliResult r = RunCliProcess(c.args, c.limit);
        EXPECT_EQ(r.status, 1) << c.what << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        EXPECT_TRUE(ReadFileBytes(Path("song.q7a")) == before) << c.what;
        if (std::string(c.what) == "audio of no frames") {
            EXPECT_NE(r.err.find(Path("zero.wav") + ": This file holds no audio"), std::string::npos)
                << r.err;
        }
    }
    EXPECT_EQ(Leftovers({"song.q7a", "one.wav", "noise.wav", "bad.q7a", "zero.wav"}),
              std::vector<std::string>{});
}

TEST_F(CliFilesTest, ConvertMakesWhatOpenAndSaveAsMake) {
    // An earlier model's files: this model's files under the earlier names, as the editor reads them.
    ASSERT_EQ(std::system(("cp '" + Path("song.q7a") + "' '" + Path("old.zqa") + "'").c_str()), 0);
    m_pDialogs->QueueFileChooserAnswer(Path("g.q7g"));
    ASSERT_EQ(CT2840GlobalDataIO().FileSaveAs(m_pDoc->GetGlobalData(), nullptr), 2);
    ASSERT_EQ(std::rename(Path("g.q7g").c_str(), Path("old.zqg").c_str()), 0);
    m_pDialogs->QueueFileChooserAnswer(Path("s.q7s"));
    ASSERT_TRUE(CT2840ZQ7SampleExporter().Export(m_pDoc->GetSampleData(2), nullptr));
    ASSERT_EQ(std::rename(Path("s.q7s").c_str(), Path("old.zqs").c_str()), 0);

    struct {
        const char* in;
        const char* out;
    } cases[] = {{"old.zqa", "new.q7a"}, {"old.zqg", "new.q7g"}, {"old.zqs", "new.q7s"}};
    for (const auto& c : cases) {
        const tagCliResult r = RunCliProcess({"convert", Path(c.in), Path(c.out)});
        EXPECT_EQ(r.status, 0) << c.in << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The editor: Open of the earlier document and Save As.
    CT2840AllData opened;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&opened, Path("old.zqa").c_str()), 2);
    m_pDialogs->QueueFileChooserAnswer(Path("editor.q7a"));
    ASSERT_EQ(CT2840AllDataIO().FileSaveAs(&opened, nullptr), 2);
    EXPECT_TRUE(ReadFileBytes(Path("new.q7a")) == ReadFileBytes(Path("editor.q7a")));
    // The sample file is the editor's own, whose earlier twin it was made from.
    m_pDialogs->QueueFileChooserAnswer(Path("editor.q7s"));
    ASSERT_TRUE(CT2840ZQ7SampleExporter().Export(m_pDoc->GetSampleData(2), nullptr));
    EXPECT_TRUE(ReadFileBytes(Path("new.q7s")) == ReadFileBytes(Path("editor.q7s")));

    // A damaged input, a missing one and a full disk write nothing.
    const std::string damaged = Damaged("bad.zqa");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"convert", damaged, Path("bad.q7a")}, {"convert", Path("none.zqa"), Path("none.q7a")}}) {
        const tagCliResult r = RunCliProcess(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_FALSE(FileExists(args[2])) << args[2];
    }
    const tagCliResult full = RunCliProcess({"convert", Path("old.zqa"), Path("full.q7a")}, 8192);
    EXPECT_EQ(full.status, 1) << full.err;
    EXPECT_FALSE(FileExists(Path("full.q7a")));
}

TEST_F(CliFilesTest, ImportWritesNothingOverADocumentAnotherProgramSavedMeanwhile) {
    // Long imports (44.1 kHz audio is converted), so that the document can be saved by another
    // program once the command has read it and before it writes it.
    std::vector<std::string> args{"import"};
    for (int i = 0; i < 4; ++i) {
        const std::string wave = Path("long" + std::to_string(i) + ".wav");
        WriteWave(wave, 44100, 600000);
        args.push_back(wave);
    }
    args.insert(args.end(), {"--bank", "A", Path("song.q7a")});
    const int watch = inotify_init1(0);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, Path("song.q7a").c_str(), IN_CLOSE_NOWRITE), 0);
    // The other program's document: the same one with another bank, saved as the editor saves.
    m_pDoc->GetSampleData(1)->Clear();
    FillBank(m_pDoc->GetSampleData(1), 1234, 9);
    m_pDialogs->QueueFileChooserAnswer(Path("other.q7a"));
    ASSERT_EQ(CT2840AllDataIO().FileSaveAs(m_pDoc.get(), nullptr), 2);
    const std::string others = ReadFileBytes(Path("other.q7a"));

    std::thread saver([&] {
        inotify_event event{};
        // The command's read of the document has ended: the other program saves over it.
        if (read(watch, &event, sizeof event) > 0)
            std::rename(Path("other.q7a").c_str(), Path("song.q7a").c_str());
    });
    const tagCliResult r = RunCliProcess(args);
    saver.join();
    close(watch);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(Path("song.q7a") + ": another program changed the file"), std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(ReadFileBytes(Path("song.q7a")) == others);
}

// The failure line of a message the editor shows, as the program says it: on one line.
std::string OneLine(unsigned key) {
    std::string text = CT2840MessageBox::GetMessageText(key);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

TEST_F(CliFilesTest, OutputThatCantBeWrittenEndsWithItsReasonAndStatusOne) {
    std::vector<std::string> many{"info", "--json"};
    for (int i = 0; i < 200; ++i) many.push_back(Path("song.q7a"));
    const std::string full = "zq7-cli: standard output: No space left on device\n";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", Path("song.q7a")}, many, {"--help"}, {"-V"}, {"help", "info"}}) {
        tagCliRunOptions options;
        options.outPath = "/dev/full";
        const tagCliResult r = RunCliProcess(args, options);
        EXPECT_EQ(r.status, 1) << args[0] << " " << args.size();
        EXPECT_EQ(r.err, full) << args[0] << " " << args.size();
    }
    // The error stream's own failure: an export that says what it wrote.
    tagCliRunOptions options;
    options.errPath = "/dev/full";
    const tagCliResult r = RunCliProcess({"export", Path("song.q7a"), "--bank", "B", Path("b.wav")}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

TEST_F(CliFilesTest, OptionsMayComeBeforeTheCommandAndTakeTheirValueAfterAnEqualsSign) {
    const tagCliResult after = RunCliProcess({"info", "--json", Path("song.q7a")});
    const tagCliResult before = RunCliProcess({"--quiet", "--json", "info", Path("song.q7a")});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(before.out, after.out);
    EXPECT_EQ(before.err, "");
    ASSERT_EQ(RunCliProcess({"export", Path("song.q7a"), "--bank", "c", Path("plain.wav")}).status, 0);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", Path("song.q7a"), "--bank=c", Path("equals.wav")},
             {"--bank", "C", "export", Path("song.q7a"), Path("first.wav")}}) {
        const tagCliResult r = RunCliProcess(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(ReadFileBytes(args.back()) == ReadFileBytes(Path("plain.wav"))) << args.back();
    }
}

// What a script would otherwise take for something else: each file's case, with its streams.
TEST_F(CliFilesTest, MessagesSayWhatIsWrongAndWhatWasDone) {
    EditorWave(0, "one.wav");
    // The editor's Export of the bank of the document as it opens it.
    CT2840AllData opened;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&opened, Path("song.q7a").c_str()), 2);
    m_pDialogs->QueueFileChooserAnswer(Path("silence.wav"));
    ASSERT_TRUE(CT2840WaveExporter().Export(opened.GetSampleData(1), nullptr));
    const std::string editorSilence = ReadFileBytes(Path("silence.wav"));
#ifdef ZQ7_MOVIE_MODULE_PATH
    const std::string movies = ", .mp3, .m4a";
#else
    const std::string movies;
#endif
    struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // its first line
    } cases[] = {
        // A sample file without a bank, told before any port is looked for.
        {{"transmit", Path("one.wav")},
         2,
         "zq7-cli transmit: a sample file is sent to one bank: give --bank A to D"},
        {{"info", Path("notes.txt")},
         1,
         "zq7-cli info: " + Path("notes.txt") +
             ": not a file of the unit's kinds (.q7a, .q7s, .q7p, .q7g, .zqa, .zqs, .zqg) nor audio (.wav, "
             ".aif, "
             ".aiff" +
             movies + ")"},
        // A bank never imported: the editor's export writes its silence, and so does this.
        {{"export", Path("song.q7a"), "--bank", "B", Path("b.wav")},
         0,
         "zq7-cli export: bank B holds no sample: wrote its silence"},
    };
    for (const auto& c : cases) {
        const tagCliResult r = RunCliProcess(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
    }
    EXPECT_TRUE(ReadFileBytes(Path("b.wav")) == editorSilence);
}

// A file that can't be read is told why in the system's words, not with the editor's one message
// for every open that failed; an audio file at a rate a bank does not take names the rates it does.
TEST_F(CliFilesTest, AFileThatCantBeReadIsToldWhyInTheSystemsWords) {
    ASSERT_EQ(chmod(m_cDir.Path().c_str(), 0711), 0);  // the user nobody reaches its files
    ASSERT_EQ(mkdir(Path("folder.wav").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(Path("pipe.q7a").c_str(), 0644), 0);
    EditorWave(0, "locked.wav");
    ASSERT_EQ(chmod(Path("locked.wav").c_str(), 0), 0);
    WriteWave(Path("low.wav"), 22050, 2205);
    struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"info", Path("gone.q7a")},
         "zq7-cli info: " + Path("gone.q7a") + ": could not be read: No such file or directory"},
        {{"import", Path("folder.wav"), "--bank", "A", Path("song.q7a")},
         "zq7-cli import: " + Path("folder.wav") + ": could not be read: it is a folder"},
        {{"export", Path("pipe.q7a"), "--bank", "A", Path("x.wav")},
         "zq7-cli export: " + Path("pipe.q7a") + ": could not be read: it is a FIFO"},
        {{"info", Path("locked.wav")},
         "zq7-cli info: " + Path("locked.wav") + ": could not be read: Permission denied"},
        {{"import", Path("low.wav"), "--bank", "A", Path("song.q7a")},
         "zq7-cli import: " + Path("low.wav") +
             ": The sample rate of this audio file is not supported. Use a file at 44.1 kHz or 48 kHz."},
    };
    const std::string before = ReadFileBytes(Path("song.q7a"));
    for (const auto& c : cases) {
        tagCliRunOptions options;
        options.asNobody = true;  // where the test runs as root, who may read the locked file
        const tagCliResult r = RunCliProcess(c.args, options);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err + "\n");
    }
    EXPECT_TRUE(ReadFileBytes(Path("song.q7a")) == before);
}

TEST_F(CliFilesTest, AFileLongerThanABankIsCutAndTheCommandsSaySo) {
    WriteWave(Path("long.wav"), 44100, 44100 * 20 + 500);
    WriteWave(Path("short.wav"), 44100, 4410);
    const std::string cut = "longer than a bank holds: the first 13.99 s of 0:20 kept";
    const tagCliResult import =
        RunCliProcess({"import", Path("long.wav"), Path("short.wav"), "--bank", "A", Path("new.q7a")});
    EXPECT_EQ(import.status, 0);
    EXPECT_EQ(import.out, "");
    // The long file a loop by its tempo: the bank keeps that loop and a beat, which is what is said.
    EXPECT_EQ(import.err, "zq7-cli import: " + Path("long.wav") +
                              ": a loop of 16 beats at 95.9 BPM: plays 10.01 s, keeps 10.64 s of 20.01 s\n");
    const tagCliResult text = RunCliProcess({"info", Path("long.wav"), Path("short.wav")});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out.rfind(Path("long.wav") + ": audio\n  " + cut + "\n  bank -: ", 0), 0u) << text.out;
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 5) << text.out;
    const tagCliResult json = RunCliProcess({"info", "--json", Path("long.wav"), Path("short.wav")});
    const size_t end = json.out.find('\n');
    bool ok = false, okShort = false;
    EXPECT_TRUE(CMiniJsonReader(json.out.substr(0, end)).Read(&ok)["cut"].boolean);
    EXPECT_FALSE(CMiniJsonReader(json.out.substr(end + 1)).Read(&okShort).Has("cut"));
    EXPECT_TRUE(ok && okShort) << json.out;
}

// The play of each bank an import fills, set as the page's controls set it before the save: a
// one-shot keeps the whole sound (or a bank's worth of it), a loop its beats at its tempo and a
// beat more; what the bank then plays and keeps is said. Values the page does not take are refused.
TEST_F(CliFilesTest, ImportSetsThePlayAsThePageDoesAndSaysWhatTheBankKeeps) {
    WriteWave(Path("long.wav"), 44100, 44100 * 20 + 500);
    WriteWave(Path("loop.wav"), 44100, 44100 * 8);
    struct {
        std::vector<std::string> options;
        const char* file;
        int status;
        std::string said;  // the first line on the standard error
        int type, beats;
        double tempo;
    } cases[] = {
        {{"--one-shot"},
         "long.wav",
         0,
         "longer than a bank holds: the first 13.99 s of 0:20 kept",
         0,
         16,
         95.9},
        {{"--one-shot"}, "loop.wav", 0, "", 0, 16, 0},
        {{"--beats", "8", "--tempo=120"},
         "long.wav",
         0,
         "a loop of 8 beats at 120.0 BPM: plays 4.00 s, keeps 4.50 s of 20.01 s",
         1,
         8,
         120.0},
        // Too slow for 16 beats a bank: the page's own limit gives 4.
        {{"--tempo", "30", "--beats", "16"}, "loop.wav", 0, "", 1, 4, 30.0},
        {{"--beats", "3"},
         "loop.wav",
         2,
         "zq7-cli import: no beats '3': a bank plays 1, 2, 4, 8 or 16",
         -1,
         0,
         0},
        {{"--tempo", "fast"},
         "loop.wav",
         2,
         "zq7-cli import: no tempo 'fast': a bank's tempo is 20 to 300 BPM",
         -1,
         0,
         0},
        {{"--tempo", "301"},
         "loop.wav",
         2,
         "zq7-cli import: no tempo '301': a bank's tempo is 20 to 300 BPM",
         -1,
         0,
         0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Path("new.q7a"));
        std::vector<std::string> args = {"import", Path(c.file), "--bank", "C"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(Path("new.q7a"));
        const tagCliResult r = RunCliProcess(args);
        const std::string what = c.options[0] + " " + c.file;
        EXPECT_EQ(r.status, c.status) << what << r.err;
        const std::string first = r.err.substr(0, r.err.find('\n'));
        EXPECT_EQ(first,
                  c.said.empty() || c.status ? c.said : "zq7-cli import: " + Path(c.file) + ": " + c.said)
            << what;
        if (c.type < 0) {
            EXPECT_FALSE(std::filesystem::exists(Path("new.q7a"))) << what;
            continue;
        }
        CT2840AllData doc;
        ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&doc, Path("new.q7a").c_str()), 2) << what;
        const CT2840SampleData* bank = doc.GetSampleData(2);
        EXPECT_EQ(bank->GetSampleType(), c.type) << what;
        EXPECT_EQ(bank->GetBeatDirect(), c.beats) << what;
        if (c.tempo > 0) {
            EXPECT_NEAR(bank->GetOriginalTempo(), c.tempo, 0.05) << what;
        }
        // A one-shot keeps what it plays: all of the short file, at 48 kHz.
        if (c.type == 0 && std::string(c.file) == "loop.wav") {
            EXPECT_EQ(bank->GetLoadedSampleFrameLength(), 48000 * 8) << what;
        }
    }
}

TEST_F(CliFilesTest, ASymbolicLinkNamedAsTheFileToWriteIsWrittenThrough) {
    ASSERT_EQ(std::system(("cp '" + Path("song.q7a") + "' '" + Path("old.zqa") + "'").c_str()), 0);
    EditorWave(0, "one.wav");
    ASSERT_EQ(mkdir(Path("real").c_str(), 0755), 0);
    struct {
        const char* name;
        std::vector<std::string> args;  // the file written last
    } cases[] = {
        {"x.wav", {"export", Path("song.q7a"), "--bank", "A"}},
        {"x.q7a", {"convert", Path("old.zqa")}},
        {"y.q7a", {"import", Path("one.wav"), "--bank", "D"}},
    };
    for (const auto& c : cases) {
        const std::string target = Path(std::string("real/") + c.name),
                          link = Path(std::string("link-") + c.name);
        std::filesystem::copy_file(Path("song.q7a"), target);
        std::filesystem::copy_file(Path("song.q7a"), Path(std::string("plain-") + c.name));
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        for (const std::string& out : {link, Path(std::string("plain-") + c.name)}) {
            std::vector<std::string> args = c.args;
            args.push_back(out);
            const tagCliResult r = RunCliProcess(args);
            EXPECT_EQ(r.status, 0) << c.name << r.err;
        }
        struct stat st;
        EXPECT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.name << ": the link was replaced";
        EXPECT_TRUE(ReadFileBytes(target) == ReadFileBytes(Path(std::string("plain-") + c.name))) << c.name;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << c.name;
    }
}

TEST_F(CliFilesTest, NamesThatAreNotTextAreEscapedOnTheTerminalAndGivenWholeInJson) {
    const std::string strange = Path("bad\xff\x1b[31m.q7a");
    std::filesystem::copy_file(Path("song.q7a"), strange);
    const tagCliResult text = RunCliProcess({"info", strange});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.rfind(Path("bad\\xFF\\x1B[31m.q7a: all data\n"), 0), 0u) << text.out;
    const tagCliResult json = RunCliProcess({"info", "--json", strange});
    bool ok = false;
    const tagJson o = CMiniJsonReader(json.out.substr(0, json.out.find('\n'))).Read(&ok);
    ASSERT_TRUE(ok) << json.out;
    EXPECT_EQ(o["file"].text, Path("bad\xef\xbf\xbd\x1b[31m.q7a"));
    std::string hex;
    for (unsigned char c : strange) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    EXPECT_EQ(o["path_bytes"].text, hex);
    EXPECT_FALSE(
        CMiniJsonReader(RunCliProcess({"info", "--json", Path("song.q7a")}).out).Read(&ok).Has("path_bytes"));
    // A failure stays one line.
    const tagCliResult missing = RunCliProcess({"info", Path("two\nlines.q7a")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    EXPECT_NE(missing.err.find("two\\x0Alines.q7a: "), std::string::npos) << missing.err;
}

// A document in a folder its user may not write, the file itself writable: no file can be made
// beside it, so the save writes it in place, whole, as a save elsewhere writes it; one that can't be
// had whole (a full disk) leaves it as it was, and one that fails half-way says what it left. As
// the user nobody where the test runs as root, who may write anywhere.
TEST_F(CliFilesTest, AnImportIntoADocumentInAFolderTheUserMayNotWriteIsWrittenInPlaceOrNotAtAll) {
    // Six seconds into bank D, then two (a loop of four beats) in their place.
    WriteWave(Path("long.wav"), 48000, 48000 * 6);
    WriteWave(Path("short.wav"), 48000, 48000 * 2);
    ASSERT_EQ(chmod(m_cDir.Path().c_str(), 0711), 0);
    ASSERT_EQ(mkdir(Path("rod").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Path("free").c_str(), 0777), 0);
    for (const char* name : {"song.q7a", "long.wav", "short.wav"})
        ASSERT_EQ(chmod(Path(name).c_str(), 0644), 0);
    std::filesystem::copy_file(Path("song.q7a"), Path("rod/doc.q7a"));
    std::filesystem::copy_file(Path("song.q7a"), Path("free/doc.q7a"));
    for (const char* name : {"rod/doc.q7a", "free/doc.q7a"}) ASSERT_EQ(chmod(Path(name).c_str(), 0666), 0);
    ASSERT_EQ(chmod(Path("rod").c_str(), 0555), 0);
    tagCliRunOptions asUser;
    asUser.asNobody = true;
    // Where the user keeps the copy of the old content until the new one is on the disk.
    ASSERT_EQ(mkdir(Path("state").c_str(), 0700), 0);
    if (const struct passwd* nobody = getpwnam("nobody"); nobody && geteuid() == 0) {
        ASSERT_EQ(chown(Path("state").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    asUser.environment = {{"XDG_STATE_HOME", Path("state")}};
    // Longer, then shorter than the file it writes over.
    size_t before = ReadFileBytes(Path("rod/doc.q7a")).size();
    for (const char* audio : {"long.wav", "short.wav"}) {
        const tagCliResult there =
            RunCliProcess({"import", Path(audio), "--bank", "D", Path("rod/doc.q7a")}, asUser);
        const tagCliResult elsewhere =
            RunCliProcess({"import", Path(audio), "--bank", "D", Path("free/doc.q7a")});
        EXPECT_EQ(there.status, 0) << audio << there.err;
        EXPECT_EQ(there.err, "") << audio;
        ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
        const std::string written = ReadFileBytes(Path("free/doc.q7a"));
        EXPECT_TRUE(ReadFileBytes(Path("rod/doc.q7a")) == written) << audio;
        EXPECT_EQ(written.size() > before, audio == std::string("long.wav")) << audio;
        before = written.size();
    }
    EXPECT_EQ(FolderEntries(Path("rod")), std::vector<std::string>{"doc.q7a"});

    // On a small disk of its own: full, then whole but failing at the end of the write.
    ASSERT_EQ(mkdir(Path("small").c_str(), 0755), 0);
    const std::string old = ReadFileBytes(Path("song.q7a"));
    const std::string doc = Path("small/rod/doc.q7a");
    const int status = RunOnSmallFileSystem(Path("small"), 4 << 20, [&] {
        if (mkdir(Path("small/rod").c_str(), 0755) != 0) return 100;
        std::filesystem::copy_file(Path("song.q7a"), doc);
        chmod(Path("small/rod").c_str(), 0555);
        // All the disk but less than the bank to come.
        struct statvfs fs;
        if (statvfs(Path("small").c_str(), &fs) != 0) return 101;
        const std::string filler(size_t(fs.f_bavail * fs.f_bsize) - (64 << 10), 'f');
        FILE* f = std::fopen(Path("small/filler").c_str(), "wb");
        if (!f || std::fwrite(filler.data(), 1, filler.size(), f) != filler.size() || std::fclose(f) != 0)
            return 102;
        int wrong = 0;
        const std::vector<std::string> args{"import", Path("long.wav"), "--bank", "D", doc};
        tagCliRunOptions withState;
        withState.environment = asUser.environment;
        const tagCliResult full = RunCliProcess(args, withState);
        if (full.status != 1 || full.err != "zq7-cli import: " + doc + ": " + OneLine(4) + "\n") wrong |= 1;
        if (ReadFileBytes(doc) != old) wrong |= 2;
        std::remove(Path("small/filler").c_str());
        tagCliRunOptions failing = withState;
        failing.beforeStart = [] { FailSystemCall(SYS_ftruncate, EIO); };
        const tagCliResult damaged = RunCliProcess(args, failing);
        if (damaged.status != 1 ||
            damaged.err !=
                "zq7-cli import: " + doc + ": The file could not be written completely; it may be damaged.\n")
            wrong |= 4;
        return wrong;
    });
    if (status == kNoSmallFileSystem) GTEST_SKIP() << "no process may have a file system of its own here";
    EXPECT_EQ(status, 0) << "checks that failed, as bits (1, 2: the full disk; 4: the failed write)";
}

}  // namespace
