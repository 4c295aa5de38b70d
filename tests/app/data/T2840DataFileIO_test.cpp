// The data-file dialogs: the document's all-data files, the global data and the program memories.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840MessageBox.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Message keys.
constexpr int kOpenFailed = 1;
constexpr int kUnsupported = 2;
constexpr int kWriteData = 4;
// Message keys are not the codes that exceptions carry: a document with a bad checksum throws 6,
// while the message shown for a bad checksum has key 7.
constexpr int kCheckSum = 7;

// A file that is not there gives an empty vector instead of a failure, and the replace test relies
// on that in its first round.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed when the statement ends, so the bytes can be read back at once.
// Old content is replaced.
void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Returns a copy, so a block taken before an operation still holds the old bytes afterwards.
Bytes GlobalBlock(CT2840AllData& doc) {
    const tagT2840GlobalData& g = doc.GetGlobalData()->GetGlobalData();
    return Bytes(g.aucData, g.aucData + sizeof g.aucData);
}

Bytes MemoryBlock(CT2840AllData& doc, int index) {
    const tagT2840ProgramMemoryData& m = doc.GetProgramMemoryData(index)->GetProgramMemoryData();
    return Bytes(m.aucData, m.aucData + sizeof m.aucData);
}

// Something in the global data, the memories and bank B.
void Fill(CT2840AllData& doc, uint32_t seed) {
    const Bytes global = RandomBytes(sizeof(tagT2840GlobalData), seed);
    tagT2840GlobalData g;
    std::memcpy(g.aucData, global.data(), sizeof g.aucData);
    doc.GetGlobalData()->SetGlobalData(&g);
    for (int i = 0; i < 8; ++i) {
        const Bytes block = RandomBytes(sizeof(tagT2840ProgramMemoryData), seed + 1 + uint32_t(i));
        tagT2840ProgramMemoryData m;
        std::memcpy(m.aucData, block.data(), sizeof m.aucData);
        doc.GetProgramMemoryData(i)->SetProgramMemoryData(&m);
    }
    // The length depends on the seed, 2007 frames for 7 and 2099 for 99, so comparing frame counts
    // tells whether a bank came from the file.
    FillOneShot(*doc.GetSampleData(1), 2000 + int(seed % 100), 48000);
}

// A document whose save fails as a full disk would.
class CFailingDocument : public CT2840AllData {
public:
    // Throws before anything is written, so whatever happens to the file afterwards is the work of
    // the dialog code.
    bool SaveToFile(CHfcFile*) override { throw CT2840FileException(CT2840FileException::kWriteData); }
};

class DataFileIOTest : public HeadlessHostDialogTest {
protected:
    // One byte is enough because the tests that use it only list names and do not load the file.
    std::string Touch(const std::string& name) {
        std::ofstream(m_cDir.PathOf(name)) << "x";
        return m_cDir.PathOf(name);
    }

    CTestTempDir m_cDir;
};

TEST_F(DataFileIOTest, EachOpenDialogListsItsOwnKindsOnly) {
    // Upper and lower case are mixed on purpose. The all-data dialog also takes q7abc and
    // song.q7aX, which do not end in its extension, while bank.zqp, bank.q7 and sample.q7s are
    // listed by none of the three.
    for (const char* name : {"bank.Q7P", "bank.zqp", "bank.q7a", "song.q7aX", "q7abc", "old.zqa", "set.q7g",
                             "set.ZQG", "bank.q7", "sample.q7s"}) {
        Touch(name);
    }
    // A folder stays visible in each dialog whatever its name ends in, or the user could not walk
    // into it. It is listed with a slash.
    mkdir(m_cDir.PathOf("folder.q7p").c_str(), 0755);
    struct Case {
        std::function<void()> open;
        const char* title;
        std::vector<std::string> listed;
    };
    CT2840AllData doc;
    // The lists are compared in order, and upper case sorts first: set.ZQG comes before set.q7g.
    const Case cases[] = {
        {[&] { CT2840AllDataIO().FileOpen(&doc, nullptr); },
         "Open ZQ7+ All Data File",
         {"bank.q7a", "folder.q7p/", "old.zqa", "q7abc", "song.q7aX"}},
        {[&] { CT2840GlobalDataIO().FileOpen(doc.GetGlobalData(), nullptr); },
         "Load ZQ7+ Global Data File",
         {"folder.q7p/", "set.ZQG", "set.q7g"}},
        {[&] { CT2840ProgramMemoryDataIO().FileOpen(doc.GetProgramMemorySet(), nullptr); },
         "Load ZQ7+ Program Memory Data File",
         {"bank.Q7P", "folder.q7p/"}},
    };
    for (const Case& c : cases) {
        // The chooser runs inside the open call, so its answer must be waiting beforehand.
        m_pDialogs->QueueFileChooserCancel(m_cDir.Path());
        c.open();
        const auto& shown = m_pDialogs->GetFileChoosers().back();
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.listed, c.listed) << c.title;
    }
    EXPECT_TRUE(Keys().empty());
}

TEST_F(DataFileIOTest, AllDataRoundTripAndTheRememberedName) {
    CT2840AllData doc;
    Fill(doc, 7);
    CT2840AllDataIO io;
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("song.q7a"));
    // The calls answer 2 when done, 1 for a failure that was shown and 0 for a cancel.
    ASSERT_EQ(io.FileSave(&doc, nullptr), 2) << "without a file Save asks for one";
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().title, "Save ZQ7+ All Data File");
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().defaultName, "Untitled.q7a");
    EXPECT_STREQ(io.GetFileName(), "song.q7a");

    // Save As proposes the remembered name.
    m_pDialogs->QueueFileChooserCancel();
    EXPECT_EQ(io.FileSaveAs(&doc, nullptr), 0);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().defaultName, "song.q7a");

    CT2840AllData other;
    // A second object has no remembered name yet, so the path checked below can only come from the
    // open.
    CT2840AllDataIO reader;
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("song.q7a"));
    ASSERT_EQ(reader.FileOpen(&other, nullptr), 2);
    EXPECT_EQ(GlobalBlock(other), GlobalBlock(doc));
    EXPECT_EQ(MemoryBlock(other, 5), MemoryBlock(doc, 5));
    EXPECT_EQ(other.GetSampleData(1)->GetLoadedSampleFrameLength(),
              doc.GetSampleData(1)->GetLoadedSampleFrameLength());
    EXPECT_EQ(reader.GetFilePath(), m_cDir.PathOf("song.q7a"));
    EXPECT_TRUE(Keys().empty());
}

// Each data file's save ends the name written in its own kind's extension, so that Open lists it
// again and takes it for what it is.
TEST_F(DataFileIOTest, EachSaveEndsItsNameInItsOwnKindsExtension) {
    CT2840AllData doc;
    Fill(doc, 9);
    // One object serves all the all-data cases and so remembers the last name written. The other
    // two kinds get a new object for each save.
    CT2840AllDataIO allData;
    const auto saveAll = [&] { return allData.FileSaveAs(&doc, nullptr); };
    const auto saveGlobal = [&] { return CT2840GlobalDataIO().FileSave(doc.GetGlobalData(), nullptr); };
    const auto saveMemories = [&] {
        return CT2840ProgramMemoryDataIO().FileSave(doc.GetProgramMemorySet(), nullptr);
    };
    struct Case {
        std::function<int32_t()> save;
        std::string typed, written;
    };
    // A name already ending in its own extension is kept, in whatever case. Any other ending gets
    // the extension added, not replaced: x.zqa becomes x.zqa.q7a.
    const Case cases[] = {
        {saveAll, "noext", "noext.q7a"},         {saveAll, "x.zqa", "x.zqa.q7a"},
        {saveAll, "song.q7aX", "song.q7aX.q7a"}, {saveAll, "x.Q7A", "x.Q7A"},
        {saveGlobal, "set", "set.q7g"},          {saveGlobal, "set.zqg", "set.zqg.q7g"},
        {saveGlobal, "set.Q7g", "set.Q7g"},      {saveMemories, "bank.q7", "bank.q7.q7p"},
        {saveMemories, "bank.q7P", "bank.q7P"},
    };
    for (const Case& c : cases) {
        m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf(c.typed));
        EXPECT_EQ(c.save(), 2) << c.typed;
        struct stat st;
        EXPECT_EQ(stat(m_cDir.PathOf(c.written).c_str(), &st), 0) << c.typed;
        // Where the name was changed, nothing may be left under the name typed.
        if (c.written != c.typed) {
            EXPECT_NE(stat(m_cDir.PathOf(c.typed).c_str(), &st), 0) << c.typed;
        }
    }
    EXPECT_STREQ(allData.GetFileName(), "x.Q7A");
    EXPECT_EQ(allData.GetFilePath(), m_cDir.PathOf("x.Q7A"));
    // Ours, not the earlier model's: reopened, it keeps its program memories.
    CT2840AllData back;
    // The name contains .zqa but ends in .q7a. Taken for the earlier model's file, it would come
    // back with the preload programs instead of its own memories.
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&back, m_cDir.PathOf("x.zqa.q7a").c_str()), 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(MemoryBlock(back, i), MemoryBlock(doc, i)) << i;
    EXPECT_TRUE(Keys().empty());
}

// Before replacing a file, the save dialog asks about the one the save writes, not the one typed.
TEST_F(DataFileIOTest, TheQuestionBeforeReplacingIsAboutTheFileWritten) {
    CT2840AllData doc;
    Fill(doc, 11);
    const Bytes other = {'k', 'e', 'e', 'p'};
    WriteAll(m_cDir.PathOf("noext"), other);
    CT2840AllDataIO io;
    struct Case {
        bool replace;  // the answer to a question
        int result;
        const char* asked;
    };
    // The typed name only is there: nothing asked, and that file stays; then the file written is
    // there: asked about, and a no saves nothing.
    for (const Case& c : {Case{false, 2, ""}, Case{false, 0, "noext.q7a"}, Case{true, 2, "noext.q7a"}}) {
        // Empty in the first round, when noext.q7a does not exist yet. The second and third rounds
        // need the file that the first one writes, so the order of the cases matters.
        const Bytes before = ReadAll(m_cDir.PathOf("noext.q7a"));
        // The seeds are 22, 20 and 23, so the document differs in each round and a save that
        // happened always changes the file.
        Fill(doc, uint32_t(20 + c.result + c.replace));
        m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("noext"), "", c.replace);
        EXPECT_EQ(io.FileSaveAs(&doc, nullptr), c.result) << c.asked;
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().replaceAsked, c.asked);
        // The file must be unchanged exactly when the result is not 2.
        EXPECT_EQ(ReadAll(m_cDir.PathOf("noext.q7a")) == before, c.result != 2) << c.asked;
        EXPECT_EQ(ReadAll(m_cDir.PathOf("noext")), other);
    }
    EXPECT_STREQ(io.GetFileName(), "noext.q7a");
    EXPECT_TRUE(Keys().empty());
}

TEST_F(DataFileIOTest, AnEarlierModelsFileBringsThePreloadPrograms) {
    CT2840AllData saved;
    Fill(saved, 21);
    CT2840AllDataIO io;
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("old.q7a"));
    ASSERT_EQ(io.FileSaveAs(&saved, nullptr), 2);
    // The content stays as the current program wrote it; the extension alone makes this an earlier
    // model's file.
    ASSERT_EQ(rename(m_cDir.PathOf("old.q7a").c_str(), m_cDir.PathOf("old.zqa").c_str()), 0);

    CT2840AllData doc;
    // Another seed, so that memories left over from before the open would be noticed. The fresh
    // document supplies the preload programs to compare with.
    Fill(doc, 99);
    CT2840AllData fresh;
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&doc, m_cDir.PathOf("old.zqa").c_str()), 2);
    EXPECT_EQ(GlobalBlock(doc), GlobalBlock(saved));
    EXPECT_EQ(doc.GetSampleData(1)->GetLoadedSampleFrameLength(),
              saved.GetSampleData(1)->GetLoadedSampleFrameLength());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(MemoryBlock(doc, i), MemoryBlock(fresh, i)) << i;
    // True for the earlier model's extension, in upper case too, and false for .q7a.
    EXPECT_TRUE(CT2840AllDataIO::isZQ7Data("old.ZQA"));
    EXPECT_FALSE(CT2840AllDataIO::isZQ7Data("new.q7a"));
}

// A document that can make no copy of its banks, as one short of memory could not.
class CNoCopyDocument : public CT2840AllData {
protected:
    // The base constructor does not call this override, so the document has its banks from the
    // start, and only a later request for a new sample set gets null.
    CT2840SampleSet* NewSampleSet() override { return nullptr; }
};

TEST_F(DataFileIOTest, AnOpenTakesTheLoadedDocumentOverWithoutCopyingIt) {
    CT2840AllData saved;
    Fill(saved, 31);
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("song.q7a"));
    ASSERT_EQ(CT2840AllDataIO().FileSaveAs(&saved, nullptr), 2);

    // Nothing is copied, so no copy can fail for want of memory; and the document keeps its
    // parts, so whatever points at a bank, a memory or the global data still finds them.
    CNoCopyDocument doc;
    Fill(doc, 77);
    // The addresses are taken before the open, to show afterwards that the same objects hold the
    // new content.
    CT2840SampleData* bank = doc.GetSampleData(1);
    CT2840ProgramMemoryData* memory = doc.GetProgramMemoryData(3);
    CT2840GlobalData* global = doc.GetGlobalData();
    ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&doc, m_cDir.PathOf("song.q7a").c_str()), 2);
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(doc.GetSampleData(1), bank);
    EXPECT_EQ(doc.GetProgramMemoryData(3), memory);
    EXPECT_EQ(doc.GetGlobalData(), global);
    // Saving the document again and comparing it with the file covers all its parts at once.
    CTestMemoryFile again;
    ASSERT_TRUE(doc.SaveToFile(&again));
    EXPECT_EQ(again.Bytes(), ReadAll(m_cDir.PathOf("song.q7a")));
}

TEST_F(DataFileIOTest, WrongKindsAndDamagedFilesAreShownAndChangeNothing) {
    CT2840AllData doc;
    Fill(doc, 3);
    CT2840GlobalDataIO globalIO;
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("set.q7g"));
    ASSERT_EQ(globalIO.FileSave(doc.GetGlobalData(), nullptr), 2);
    EXPECT_EQ(m_pDialogs->GetFileChoosers().back().defaultName, "Untitled.q7g");
    Bytes bytes = ReadAll(m_cDir.PathOf("set.q7g"));
    bytes[600] ^= 1;  // inside the block: the checksum no longer holds
    WriteAll(m_cDir.PathOf("bad.q7g"), bytes);
    // Good data under a foreign extension: the refusal expected below depends on the name, not on
    // the content.
    WriteAll(m_cDir.PathOf("set.txt"), ReadAll(m_cDir.PathOf("set.q7g")));

    CT2840AllData target;
    const Bytes before = GlobalBlock(target);
    struct Case {
        std::string path;
        int key;
    };
    for (const Case& c :
         {Case{m_cDir.PathOf("bad.q7g"), kCheckSum}, Case{m_cDir.PathOf("set.txt"), kUnsupported},
          Case{m_cDir.PathOf("missing.q7g"), kOpenFailed}, Case{m_cDir.Path(), kOpenFailed}}) {
        // Each case opens the file twice, through the dialog and by its path, so exactly two
        // messages must be added. The path that is a folder has to fail like a missing file.
        const size_t shown = Keys().size();
        // Typed past the dialog's list, or named by the command line: the same checks.
        m_pDialogs->QueueFileChooserAnswer(c.path);
        EXPECT_EQ(CT2840GlobalDataIO().FileOpen(target.GetGlobalData(), nullptr), 1) << c.path;
        EXPECT_EQ(CT2840GlobalDataIO().SpecifiedFileOpen(target.GetGlobalData(), c.path.c_str()), 1)
            << c.path;
        ASSERT_EQ(Keys().size(), shown + 2) << c.path;
        EXPECT_EQ(Keys()[shown], c.key) << c.path;
        EXPECT_EQ(Keys()[shown + 1], c.key) << c.path;
        // A load that fails, even one that fails only at the checksum, must leave the target's
        // block as it was.
        EXPECT_EQ(GlobalBlock(target), before) << c.path;
    }
    // The good file loads.
    ASSERT_EQ(
        CT2840GlobalDataIO().SpecifiedFileOpen(target.GetGlobalData(), m_cDir.PathOf("set.q7g").c_str()), 2);
    EXPECT_EQ(GlobalBlock(target), GlobalBlock(doc));
}

TEST_F(DataFileIOTest, ProgramMemoriesSaveAlwaysAsksAndLoadBack) {
    CT2840AllData doc;
    Fill(doc, 40);
    CT2840ProgramMemoryDataIO io;
    // The second turn uses the same object and still has to ask. This kind remembers no file,
    // unlike the all-data save.
    for (int turn = 0; turn < 2; ++turn) {
        m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("set.q7p"));
        ASSERT_EQ(io.FileSave(doc.GetProgramMemorySet(), nullptr), 2);
        EXPECT_EQ(m_pDialogs->GetFileChoosers().size(), size_t(turn + 1));
        EXPECT_EQ(m_pDialogs->GetFileChoosers().back().title, "Save ZQ7+ Program Memory Data File");
    }
    CT2840AllData other;
    ASSERT_EQ(CT2840ProgramMemoryDataIO().SpecifiedFileOpen(other.GetProgramMemorySet(),
                                                            m_cDir.PathOf("set.q7p").c_str()),
              2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(MemoryBlock(other, i), MemoryBlock(doc, i)) << i;
}

TEST_F(DataFileIOTest, SaveFailuresAreShownOnceAndTheOldFileStays) {
    CT2840AllData doc;
    Fill(doc, 5);
    CT2840AllDataIO io;
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("doc.q7a"));
    ASSERT_EQ(io.FileSaveAs(&doc, nullptr), 2);
    const Bytes before = ReadAll(m_cDir.PathOf("doc.q7a"));

    // A write that fails: its error once, a failure, and the file as it was.
    CFailingDocument failing;
    // The earlier Save As left doc.q7a remembered, so this save goes straight to it without a
    // chooser.
    EXPECT_EQ(io.FileSave(&failing, nullptr), 1);
    EXPECT_EQ(Keys(), (std::vector<int>{kWriteData}));
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("doc.q7a"));
    EXPECT_EQ(io.FileSaveAs(&failing, nullptr), 1);
    EXPECT_EQ(Keys(), (std::vector<int>{kWriteData, kWriteData}));
    EXPECT_EQ(ReadAll(m_cDir.PathOf("doc.q7a")), before);

    // The remembered file gone, its folder there: written anew, with nothing to say.
    ASSERT_EQ(unlink(m_cDir.PathOf("doc.q7a").c_str()), 0);
    EXPECT_EQ(io.FileSave(&doc, nullptr), 2);
    EXPECT_EQ(Keys(), (std::vector<int>{kWriteData, kWriteData}));
    // The document has not changed since the first save, so the new file must have the same bytes.
    EXPECT_EQ(ReadAll(m_cDir.PathOf("doc.q7a")), before);

    // A folder that takes no new file: the failure is said, not taken for a cancel.
    mkdir(m_cDir.PathOf("locked").c_str(), 0555);
    // A user such as root may write despite the mode, and then the folder cannot show the failure,
    // so this part is left out.
    if (access(m_cDir.PathOf("locked").c_str(), W_OK) != 0) {
        m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("locked/doc.q7a"));
        EXPECT_EQ(io.FileSaveAs(&doc, nullptr), 1);
        EXPECT_EQ(Keys().back(), kOpenFailed);
    }
}

// A pipe as the file to save: with a program reading it the document goes into it, the pipe
// staying; with none, the save is refused at once and says so.
TEST_F(DataFileIOTest, ASaveIntoAPipeReachesItsReaderOrSaysThatNoProgramReadsIt) {
    CT2840AllData doc;
    Fill(doc, 5);
    const std::string pipe = m_cDir.PathOf("pipe.q7a");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    CT2840AllDataIO io;
    m_pDialogs->QueueFileChooserAnswer(pipe);
    // Nothing has the pipe open for reading yet. An ordinary open for writing would wait for a
    // reader, and the test would hang here.
    EXPECT_EQ(io.FileSaveAs(&doc, nullptr), 1);
    ASSERT_FALSE(m_pDialogs->GetAlerts().empty());
    const auto& alert = m_pDialogs->GetAlerts().back();
    // The two parts are joined so that the check does not depend on how the text is divided
    // between them.
    EXPECT_EQ(alert.message + alert.informative, "No program reads " + pipe + ".");

    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("file.q7a"));
    ASSERT_EQ(io.FileSaveAs(&doc, nullptr), 2);
    const Bytes expected = ReadAll(m_cDir.PathOf("file.q7a"));
    // Read from before the save, and held open for writing meanwhile, so that the end comes
    // after it.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // A non-blocking open for writing fails while no one reads, so the reading end has to be
    // opened first. That one is non-blocking too, or it would wait for a writer.
    const int held = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(held, 0);
    // Back to blocking reads; otherwise the first read of the empty pipe would return -1 and end
    // the loop before the save began.
    ASSERT_EQ(fcntl(reader, F_SETFL, 0), 0);
    Bytes read;
    // A pipe holds only a limited amount, so the save could block unless another thread empties it
    // meanwhile.
    std::thread reading([&] {
        unsigned char buffer[1 << 16];
        ssize_t n;
        while ((n = ::read(reader, buffer, sizeof buffer)) > 0) read.insert(read.end(), buffer, buffer + n);
    });
    m_pDialogs->QueueFileChooserAnswer(pipe);
    EXPECT_EQ(io.FileSaveAs(&doc, nullptr), 2);
    // The read returns 0 only when no writing end is open any more. Closing this one after the
    // join would leave both sides waiting for ever, and the bytes may be looked at only once the
    // thread has ended.
    close(held);
    reading.join();
    close(reader);
    EXPECT_TRUE(read == expected);
    struct stat st;
    // lstat looks at the entry itself: a save that put a regular file in the pipe's place would
    // show here.
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(DataFileIOTest, ACancelledConversionIsACancelWithNothingShown) {
    CT2840AllData doc;
    // At 44.1 kHz the bank must be converted before saving, and that is what brings up the window
    // to cancel.
    FillSine(*doc.GetSampleData(0), 48000, 44100);
    CT2840AllDataIO io;
    m_pDialogs->QueueFileChooserAnswer(m_cDir.PathOf("old.q7a"));
    CT2840AllData empty;
    // Saving an empty document first gives the object a remembered file, so the next save asks
    // nothing, and gives that file content to compare.
    ASSERT_EQ(io.FileSaveAs(&empty, nullptr), 2);
    const Bytes before = ReadAll(m_cDir.PathOf("old.q7a"));

    // The user cancels the "Resampling..." window as soon as it is up.
    uint32_t timer = 0;
    // The callback removes its own timer through the captured variable, so the window is clicked
    // only once.
    timer = m_pLoop->InstallTimer(1, [&] {
        if (CHfcHeadlessDialogWindow* w = m_pDialogs->FindWindow("DialogProgress")) {
            w->Click(0x54323834, 9000);
            m_pLoop->RemoveTimer(timer);
        }
    });
    EXPECT_EQ(io.FileSave(&doc, nullptr), 0);
    // If the window never came up, the timer is still installed. It holds references to this
    // function's locals, so it must not outlast them.
    m_pLoop->RemoveTimer(timer);
    EXPECT_TRUE(doc.IsSaveCanceled());
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(ReadAll(m_cDir.PathOf("old.q7a")), before);
    // The cancelled conversion leaves the bank at its old rate, so a later save would have to
    // convert it again.
    EXPECT_EQ(doc.GetSampleData(0)->GetSamplesPerSec(), 44100);
}

}  // namespace
