// The Sample Librarian's operations on whole samples, through the page as the user reaches them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840Exception.h"
#include "app/screens/T2840Button.h"
#include "app/screens/T2840SampleLibrarianLayer.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/headless/HfcHeadlessClipboard.h"
#include "tests/app/audio/AudioFileTestUtil.h"
#include "tests/app/screens/EditorTest.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/TempDir.h"

namespace {

using namespace audiotest;

constexpr int kYes = CHfcDialogBackend::kAlertDefault;
constexpr int kNo = CHfcDialogBackend::kAlertCancel;

// The message keys of the file errors that matter here.
constexpr int kKeyOpenFailed = 1;
constexpr int kKeyReadData = 3;

class SampleOperationsTest : public EditorTest {
protected:
    // A stereo 16-bit 48 kHz WAVE of a ramp whose first value is seed.
    std::string WriteWave(const std::string& name, int frames, int seed) {
        const std::string path = m_mDir.PathOf(name);
        WriteFile(path, RampWave(frames, seed));
        return path;
    }
    // A WAVE cut short inside its format chunk.
    std::string Damaged(const std::string& name) {
        std::vector<uint8_t> bytes = Riff(WaveFormat(1, 2, 48000, 16).v);
        bytes.resize(bytes.size() - 10);
        const std::string path = m_mDir.PathOf(name);
        WriteFile(path, bytes);
        return path;
    }
    // The first frame's left value and the number of frames loaded.
    static std::pair<int, int> Content(CT2840SampleData* bank) {
        return {bank->GetAudioData(0, 0), bank->GetLoadedSampleFrameLength()};
    }
    int32_t SampleType() const { return GetClipboardType("SampleData"); }

    CTestTempDir m_mDir;
};

TEST_F(SampleOperationsTest, ImportReadsAFileIntoTheCurrentBank) {
    const std::string wave = WriteWave("loop.wav", 1000, 300);
    Click("BtnSampleBankB");
    m_pDialogs->QueueFileChooserAnswer(wave);
    Click("BtnWaveImport");
    EXPECT_EQ(Content(Bank(1)), std::make_pair(300, 1000));
    EXPECT_EQ(Content(Bank(0)).second, 0) << "only the current bank";
    EXPECT_TRUE(Host()->IsModified());
    EXPECT_FALSE(Host()->GetFileLock());
    EXPECT_FALSE(Host()->IsDialogShown());
    // Cancelled, nothing changes.
    Host()->SetModified(false);
    m_pDialogs->QueueFileChooserCancel();
    Click("BtnWaveImport");
    EXPECT_EQ(Content(Bank(1)), std::make_pair(300, 1000));
    EXPECT_FALSE(Host()->IsModified());
}

// A file that does not import leaves the bank as it was, with the importer's message.
TEST_F(SampleOperationsTest, AFileThatDoesNotImportLeavesTheBank) {
    FillBank(Bank(0), 500, 11);
    const std::vector<uint8_t> before = Image(Bank(0));
    const std::string folder = m_mDir.PathOf("folder.wav");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // Files that name their format but whose walk never reaches the audio: no data chunk, a data
    // chunk that a format chunk's size jumps over, no sound-data chunk.
    const std::string noData = m_mDir.PathOf("nodata.wav");
    WriteFile(noData, Riff(WaveFormat(1, 2, 48000, 16).v));
    const std::string jumped = m_mDir.PathOf("jumped.wav");
    WriteFile(jumped,
              Riff(WaveFormat(1, 2, 48000, 16, 0xFFFFFFF0u).Raw(Chunk("data", Bytes().Zeros(400).v).v).v));
    const std::string noSound = m_mDir.PathOf("nosound.aif");
    Bytes form;
    form.Str("FORM").Be32(30).Str("AIFF").Str("COMM").Be32(18).Be16(2).Be32(100).Be16(16);
    form.Be32(0x400EBB80).Be32(0).Be16(0);
    WriteFile(noSound, form.v);
    const std::pair<std::string, int> cases[] = {
        {Damaged("damaged.wav"), kKeyReadData},
        {folder, kKeyOpenFailed},
        {noData, kKeyReadData},
        {jumped, kKeyReadData},
        {noSound, kKeyReadData},
    };
    for (const auto& [path, key] : cases) {
        const size_t shown = Keys().size();
        m_pDialogs->QueueFileChooserAnswer(path);
        Click("BtnWaveImport");
        EXPECT_EQ(Image(Bank(0)), before) << path;
        ASSERT_EQ(Keys().size(), shown + 1) << path << ": one message, the importer's";
        EXPECT_EQ(Keys().back(), key) << path;
        EXPECT_FALSE(Host()->IsModified()) << path;
    }
}

// Files dropped on a bank button go to that bank and choose it; on the page, to the current bank.
TEST_F(SampleOperationsTest, DroppedFilesGoToTheBankTheyLandOn) {
    const std::string wave = WriteWave("drum.WAV", 800, 40);
    // The first file that can be taken: one of another kind, or one that is not there, is passed,
    // and named on stderr with its reason.
    CTestCapturedStderr notices;
    EXPECT_EQ(
        DropFiles(PointOf("BtnSampleBankD"), {m_mDir.PathOf("notes.txt"), m_mDir.PathOf("gone.wav"), wave}),
        2);
    EXPECT_TRUE(Page()->IsDropPending());
    Tick();
    EXPECT_EQ(
        notices.PassOnAllBut({"notes.txt: left alone: not a sample file", "gone.wav: could not be opened"})
            .size(),
        2u);
    EXPECT_FALSE(Page()->IsDropPending());
    EXPECT_EQ(Content(Bank(3)), std::make_pair(40, 800));
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 3);
    EXPECT_EQ(ValueOf("BtnSampleBankD"), 1);
    EXPECT_TRUE(Host()->IsModified());

    // On the page's own background: the current bank.
    const std::string other = WriteWave("other.aif.wav", 600, 90);
    Click("BtnSampleBankB");
    EXPECT_EQ(DropFiles({640, 300}, {other}), 1);
    Tick();
    EXPECT_EQ(Content(Bank(1)), std::make_pair(90, 600));
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 1);
}

// A drop of several samples imports the first that imports: a damaged one leaves the next to be
// tried, its message shown once however many fail, and each file of the drop not taken is named on
// the standard error with why.
TEST_F(SampleOperationsTest, ADropGoesOnPastASampleThatCannotBeImported) {
    const std::vector<std::string> files = {m_mDir.PathOf("notes.txt"), Damaged("first.wav"),
                                            Damaged("second.wav"), WriteWave("good.wav", 700, 50),
                                            WriteWave("after.wav", 300, 60)};
    std::ofstream(files[0]) << "x";
    const size_t shown = Keys().size();
    CTestCapturedStderr capture;
    EXPECT_EQ(DropFiles(PointOf("BtnSampleBankC"), files), 2);
    Tick();
    const std::string said = capture.Text();
    EXPECT_EQ(Content(Bank(2)), std::make_pair(50, 700));
    EXPECT_EQ(Keys().size(), shown + 1) << "the damaged files' message, once";
    const std::string lines[] = {
        files[0] + ": left alone: not a sample file\n",
        files[1] + ": not opened: ",
        files[2] + ": not opened: ",
        files[4] + ": left alone: an earlier file of the drop was taken\n",
    };
    for (const std::string& line : lines) EXPECT_NE(said.find(line), std::string::npos) << line << said;
    EXPECT_EQ(said.find("good.wav"), std::string::npos) << said;
}

TEST_F(SampleOperationsTest, DroppedFilesThatAreNoSampleChangeNothing) {
    FillBank(Bank(0), 500, 11);
    FillBank(Bank(2), 500, 22);
    const std::vector<uint8_t> a = Image(Bank(0)), c = Image(Bank(2));
    const std::string damaged = Damaged("damaged.wav");
    const std::string folder = m_mDir.PathOf("folder.wav");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string vanished = WriteWave("gone.wav", 100, 1);
    std::remove(vanished.c_str());
    const std::string zero = m_mDir.PathOf("zero.wav");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    struct Case {
        std::string file;
        int effect;    // what the drop answered
        bool message;  // whether the import said why
    } cases[] = {
        {m_mDir.PathOf("readme.txt"), 0, false},
        {m_mDir.PathOf("song.q7p"), 0, false},
        // Named as a sample but not there to read: nothing is taken.
        {folder, 0, false},
        {vanished, 0, false},
        {zero, 0, false},
        {damaged, 2, true},
    };
    for (const Case& k : cases) {
        const size_t shown = Keys().size();
        CTestCapturedStderr notices;
        EXPECT_EQ(DropFiles(PointOf("BtnSampleBankC"), {k.file}), k.effect) << k.file;
        Tick();
        EXPECT_EQ(notices.PassOnAllBut({": not opened: "}).size(), k.message ? 1u : 0u) << k.file;
        EXPECT_EQ(Image(Bank(2)), c) << k.file;
        EXPECT_EQ(Image(Bank(0)), a) << k.file;
        EXPECT_EQ(Host()->GetCurrentSampleBank(), 0) << k.file;
        EXPECT_EQ(Keys().size(), shown + (k.message ? 1 : 0)) << k.file;
        EXPECT_FALSE(Page()->IsDropPending()) << k.file;
    }
    EXPECT_FALSE(Host()->IsModified());
}

TEST_F(SampleOperationsTest, NothingIsDroppedWhileATransferOrADialogRuns) {
    const std::string wave = WriteWave("loop.wav", 100, 5);
    {
        CT2840DialogFlag busy;
        ASSERT_TRUE(busy.Show());
        EXPECT_EQ(DropFiles(PointOf("BtnSampleBankC"), {wave}), 0);
        EXPECT_EQ(DropFiles({640, 300}, {wave}), 0);
    }
    // A transfer holds the file lock only.
    Host()->SetFileLock(true);
    EXPECT_EQ(DropFiles(PointOf("BtnSampleBankC"), {wave}), 0);
    EXPECT_EQ(DropFiles({640, 300}, {wave}), 0);
    Host()->SetFileLock(false);
    Tick();
    EXPECT_EQ(Content(Bank(2)).second, 0);
    EXPECT_EQ(Content(Bank(0)).second, 0);
}

TEST_F(SampleOperationsTest, ExportWritesTheKindChosenFromItsMenu) {
    FillBank(Bank(0), 700, 3);
    // No item chosen: nothing is asked and nothing written.
    m_pMenus->QueuePopupDismiss();
    Click("BtnWaveExport");
    ASSERT_EQ(m_pMenus->GetPopups().size(), 1u);
    const auto& popup = m_pMenus->GetPopups()[0];
    EXPECT_EQ(popup.texts, (std::vector<std::string>{"ZQ7+ Sample File...", "WAVE File...", "AIFF File..."}));
    // Its corner on the button's.
    const tagHfcPoint corner = ScreenPoint({298, 65 + kPageTop});
    EXPECT_EQ(popup.place.m_iX, corner.x);
    EXPECT_EQ(popup.place.m_iY, corner.y);
    EXPECT_TRUE(m_pDialogs->GetFileChoosers().empty());

    m_pMenus->QueuePopupChoice(1);
    m_pDialogs->QueueFileChooserAnswer(m_mDir.PathOf("out.wav"));
    Click("BtnWaveExport");
    const std::vector<uint8_t> file = ReadFile(m_mDir.PathOf("out.wav"));
    ASSERT_GT(file.size(), 44u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(file.size(), 44u + 700u * 4u);
    EXPECT_FALSE(Host()->GetFileLock());
    EXPECT_FALSE(Host()->IsModified()) << "an export edits nothing";
}

TEST_F(SampleOperationsTest, TheWaveGraphsMenuNormalizes) {
    FillBank(Bank(0), 1000, 0);
    for (int i = 0; i < 1000; ++i) {
        Bank(0)->SetAudioData(i, 0, i % 100);
        Bank(0)->SetAudioData(i, 1, -(i % 50));
    }
    m_pMenus->QueuePopupChoice(0);
    RightClick("WaveGraph");
    ASSERT_EQ(m_pMenus->GetPopups().size(), 1u);
    EXPECT_EQ(m_pMenus->GetPopups()[0].texts, (std::vector<std::string>{"Normalize"}));
    EXPECT_EQ(Bank(0)->GetAudioData(99, 0), Bank(0)->GetMaxValue());
    EXPECT_TRUE(Host()->IsModified());
    // Super and the left button open it too; dismissed, nothing happens.
    Host()->SetModified(false);
    m_pMenus->QueuePopupDismiss();
    Click("WaveGraph", 8);
    EXPECT_EQ(m_pMenus->GetPopups().size(), 2u);
    EXPECT_FALSE(Host()->IsModified());
}

TEST_F(SampleOperationsTest, ABankGoesToTheUnitAndComesBack) {
    FillBank(Bank(0), 4800, 17);
    // No sends nothing.
    m_pDialogs->QueueAlertAnswer(kNo);
    Click("BtnWaveTransmit");
    EXPECT_EQ(Keys(), std::vector<int>{29});
    EXPECT_EQ(CSimulatedZq7Unit::FramesOf(m_pUnit->GetBank(0).header), 0);
    // Yes sends the bank as the unit holds samples.
    m_pDialogs->QueueAlertAnswer(kYes);
    Click("BtnWaveTransmit");
    const CSimulatedZq7Unit::tagBank sent = m_pUnit->GetBank(0);
    EXPECT_EQ(CSimulatedZq7Unit::FramesOf(sent.header), 4800);
    ASSERT_GE(sent.data.size(), 4u);
    EXPECT_EQ(int16_t(sent.data[0] << 8 | sent.data[1]), 17);
    EXPECT_FALSE(Host()->IsModified()) << "sending edits nothing";
    // Without the warning it is sent at once.
    Host()->GetPreferencesData()->SetWarnBeforeTransmit(false);
    m_pUnit->ClearRecords();
    Click("BtnWaveTransmit");
    EXPECT_EQ(Keys().size(), 2u);
    EXPECT_FALSE(m_pUnit->Received().empty());

    // Received into bank C, without a question.
    m_pUnit->SetBank(2, sent.header, sent.data);
    Click("BtnSampleBankC");
    Click("BtnWaveReceive");
    EXPECT_EQ(Content(Bank(2)), std::make_pair(17, 4800));
    EXPECT_TRUE(Host()->IsModified());
    EXPECT_FALSE(Host()->GetFileLock());
    EXPECT_FALSE(Host()->IsDialogShown());
}

TEST_F(SampleOperationsTest, ATransferTheUnitSpoilsLeavesTheBankAndTheDocumentUnmarked) {
    FillBank(Bank(1), 4800, 23);
    Click("BtnSampleBankB");
    const std::vector<uint8_t> before = Image(Bank(1));
    const uint32_t wave = Pixel(300, 400);
    Host()->GetPreferencesData()->SetWarnBeforeTransmit(false);
    const int sampling = 16 + CT2840MidiException::kWhileSampling;
    for (const char* button : {"BtnWaveReceive", "BtnWaveTransmit"}) {
        // The unit answers the bank's header with "busy sampling".
        m_pUnit->SetReplyOverride(1, 0x29);
        Host()->SetModified(false);
        const size_t shown = Keys().size();
        Click(button);
        EXPECT_EQ(Image(Bank(1)), before) << button;
        EXPECT_FALSE(Host()->IsModified()) << button;
        ASSERT_EQ(Keys().size(), shown + 1) << button;
        EXPECT_EQ(Keys().back(), sampling) << button;
        EXPECT_EQ(Pixel(300, 400), wave) << button << ": the page still shows the bank";
        EXPECT_FALSE(Host()->GetFileLock()) << button;
        EXPECT_FALSE(Host()->IsDialogShown()) << button;
    }
}

TEST_F(SampleOperationsTest, CopyAndPasteCarryAWholeBank) {
    FillBank(Bank(0), 900, 5);
    Bank(0)->SetOriginalTempo(97.0);
    Host()->ResetUndoHistory();  // the edits start from the bank filled
    const std::vector<uint8_t> a = Image(Bank(0));
    Host()->OnMenuEditCopy();
    Click("BtnSampleBankC");
    Host()->OnMenuEditPaste();
    EXPECT_EQ(Image(Bank(2)), a);
    EXPECT_EQ(ValueOf("BtnSampleBankC"), 1);
    EXPECT_TRUE(Host()->IsModified());
    // Cut then Paste on another bank moves it: the first is left cleared.
    Host()->OnMenuEditCut();
    EXPECT_EQ(Content(Bank(2)).second, 0);
    Click("BtnSampleBankD");
    Host()->OnMenuEditPaste();
    EXPECT_EQ(Image(Bank(3)), a);
    // Clear empties the bank.
    Host()->OnMenuEditClear();
    EXPECT_EQ(Content(Bank(3)).second, 0);
}

// Cut clears the bank only once the bank is on the clipboard.
TEST_F(SampleOperationsTest, ACutThatCannotCopyKeepsTheBank) {
    FillBank(Bank(0), 900, 5);
    const std::vector<uint8_t> a = Image(Bank(0));
    // A clipboard that takes nothing.
    class CRefusingClipboard : public CHfcHeadlessClipboard {
    public:
        bool SetData(uint32_t, const void*, int32_t) override { return false; }
    };
    CHfcBackend<CHfcClipboardBackend>::Install(std::make_unique<CRefusingClipboard>());
    Host()->OnMenuEditCut();
    EXPECT_EQ(Image(Bank(0)), a);
    EXPECT_FALSE(Host()->IsModified());
}

TEST_F(SampleOperationsTest, APasteOfWhatIsNoBankChangesNothing) {
    FillBank(Bank(0), 900, 5);
    const std::vector<uint8_t> a = Image(Bank(0));
    std::vector<uint8_t> cut = a;
    cut.resize(50);
    std::vector<uint8_t> program(712, 0);
    std::memcpy(program.data(), "PQ7Z", 4);  // a program memory's image in the bank's type
    std::vector<uint8_t> garbage(a.size(), 0xA5);
    std::vector<uint8_t> wrongRate = a;
    wrongRate[12] = 0x99;  // a rate no sample of the program has
    for (const std::vector<uint8_t>& image : {cut, program, garbage, wrongRate}) {
        HfcGetClipboardBackend()->SetData(uint32_t(SampleType()), image.data(), int32_t(image.size()));
        Host()->OnMenuEditPaste();
        EXPECT_EQ(Image(Bank(0)), a);
        EXPECT_FALSE(Host()->IsModified());
    }
}

TEST_F(SampleOperationsTest, ABankDraggedOntoAnotherSwapsThem) {
    FillBank(Bank(0), 900, 5);
    FillBank(Bank(2), 300, 77);
    const std::vector<uint8_t> a = Image(Bank(0)), c = Image(Bank(2));
    DragWillDropAt(PointOf("BtnSampleBankC"));
    DragFrom("BtnSampleBankA");
    EXPECT_EQ(Image(Bank(0)), c);
    EXPECT_EQ(Image(Bank(2)), a);
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 2);
    EXPECT_TRUE(Host()->IsModified());
    // The page shows the new bank as soon as the drag has ended.
    EXPECT_EQ(ValueOf("BtnSampleBankC"), 1);
    EXPECT_EQ(ValueOf("BtnSampleBankA"), 0);
    // The button the drag began on takes the next click as a click.
    m_pScreen->SetDragScript(nullptr);
    Click("BtnSampleBankA");
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 0);
}

TEST_F(SampleOperationsTest, ABankDraggedWithCtrlOrAltIsCopied) {
    for (int modifier : {2, 4}) {
        FillBank(Bank(0), 900, 5);
        FillBank(Bank(2), 300, 77);
        Host()->ResetUndoHistory();  // the drag starts from the banks filled
        Click("BtnSampleBankA");
        const std::vector<uint8_t> a = Image(Bank(0));
        DragWillDropAt(PointOf("BtnSampleBankC"), modifier);
        DragFrom("BtnSampleBankA");
        EXPECT_EQ(Image(Bank(0)), a) << modifier;
        EXPECT_EQ(Image(Bank(2)), a) << modifier;
        EXPECT_EQ(Host()->GetCurrentSampleBank(), 2) << modifier;
    }
}

TEST_F(SampleOperationsTest, ABankDraggedOntoItselfStaysAndLeavesTheDocumentUnmarked) {
    FillBank(Bank(1), 900, 5);
    Click("BtnSampleBankB");
    const std::vector<uint8_t> b = Image(Bank(1));
    Host()->SetModified(false);
    DragWillDropAt(PointOf("BtnSampleBankB", 5, 0));
    DragFrom("BtnSampleBankB");
    EXPECT_EQ(Image(Bank(1)), b);
    EXPECT_FALSE(Host()->IsModified());
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 1);
}

// The dragged block is checked before either bank changes: a damaged one leaves both as they were.
TEST_F(SampleOperationsTest, ADamagedDraggedBankChangesNeitherBank) {
    FillBank(Bank(0), 900, 5);
    FillBank(Bank(2), 300, 77);
    const std::vector<uint8_t> a = Image(Bank(0)), c = Image(Bank(2));
    m_pScreen->SetDragScript([this](CHfcDragFlavor& flavor, int, int) {
        auto records = CHfcHeadlessWindowBackend::RecordsOf(flavor);
        for (tagHfcDragRecord& r : records) r.bytes.resize(60);  // the image cut short on its way
        const tagHfcPoint s = ScreenPoint(PointOf("BtnSampleBankC"));
        m_pScreen->DragMoveTo(s.x, s.y, records);
        return m_pScreen->DragDrop(s.x, s.y, records);
    });
    DragFrom("BtnSampleBankA");
    EXPECT_EQ(Image(Bank(0)), a);
    EXPECT_EQ(Image(Bank(2)), c);
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 0);
    // A bank from elsewhere (another program's drag) comes as a copy, checked the same way.
    tagHfcDragRecord record;
    record.type = uint32_t(SampleType());
    record.bytes.assign(200, 0x33);
    const tagHfcPoint s = ScreenPoint(PointOf("BtnSampleBankC"));
    m_pScreen->DragMoveTo(s.x, s.y, {record});
    EXPECT_EQ(m_pScreen->DragDrop(s.x, s.y, {record}), 2);
    EXPECT_EQ(Image(Bank(2)), c);
    EXPECT_FALSE(Host()->IsModified());
}

TEST_F(SampleOperationsTest, OnlyBankButtonsTakeABank) {
    FillBank(Bank(0), 900, 5);
    const std::vector<uint8_t> a = Image(Bank(0));
    // Dropped on the tempo field, the drag finds no taker.
    DragWillDropAt(PointOf("BtnBeat4"));
    DragFrom("BtnSampleBankA");
    EXPECT_EQ(m_pScreen->GetLastDragEffect(), 0);
    EXPECT_EQ(Image(Bank(0)), a);
    EXPECT_FALSE(Host()->IsModified());
    // Nor does a drag start from anything but a bank button.
    const int drags = m_pScreen->GetTrackedDragCount();
    DragFrom("BtnBeat4");
    DragFrom("WaveGraph");
    EXPECT_EQ(m_pScreen->GetTrackedDragCount(), drags);
}

}  // namespace
