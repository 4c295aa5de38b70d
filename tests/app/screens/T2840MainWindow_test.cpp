#include "app/screens/T2840MainWindow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840HostListener.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840SubPageContainer.h"
#include "framework/data/EfDataId.h"
#include "platform/controls/HfcCtrlCharEditText.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcDialogBackend.h"
#include "tests/app/screens/EditorTest.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/TempDir.h"

namespace {

using MainWindowTest = EditorTest;

constexpr int kYes = CHfcDialogBackend::kAlertDefault;
constexpr int kNo = CHfcDialogBackend::kAlertCancel;
constexpr int kCancel = CHfcDialogBackend::kAlertCancel;
constexpr int kDontSave = CHfcDialogBackend::kAlertOther;

// A parameter of the global data that serves as a mark of which document is loaded.
const tagEfDataId kMark = EfMakeId(2, -1, -1, -1, -1);

int MarkOf(CT2840AllData* document) {
    return document->GetGlobalData()->GetParameter(kMark);
}

// The three tabs' values, in tab order.
std::vector<int> Tabs(const EditorTest& t, CT2840SystemLayer* toolBar) {
    (void)t;
    std::vector<int> values;
    for (const char* name : {"PageSampleLib", "PageProgMemory", "PageGlobal"})
        values.push_back(toolBar->EfGetControlByName(name)->GetValue());
    return values;
}

TEST_F(MainWindowTest, TheWindowHoldsTheToolBarAndTheCurrentPage) {
    EXPECT_EQ(Window()->GetWidth(), 700);
    EXPECT_EQ(Window()->GetHeight(), 526);
    ASSERT_NE(ToolBar(), nullptr);
    EXPECT_EQ(ToolBar()->GetRect(), (tagHfcRect{0, 0, 700, 87}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->GetRect(), (tagHfcRect{0, 87, 700, 526}));
    EXPECT_EQ(Container()->GetCurrentPage(), 0);
    // Only the page shown is in the window. The other tabs' pages, and the Global page's sub-page
    // that its tab shows, are made once the first frame is on the screen, out of the window, so
    // that a first visit finds them made as a later one does: one at each pass of the loop. The
    // sub-page its tab does not show waits for its own first visit.
    Tick(10);
    for (int page : {1, 2}) {
        ASSERT_NE(Container()->GetPage(page), nullptr) << page;
        EXPECT_LT(Window()->EfGetLayerIndex(Container()->GetPage(page)), 0) << page;
    }
    auto* global = dynamic_cast<CT2840SubPageContainer*>(Container()->GetPage(2));
    ASSERT_NE(global, nullptr);
    ASSERT_NE(global->GetFixedLayer(), nullptr);
    EXPECT_LT(Window()->EfGetLayerIndex(global->GetFixedLayer()), 0);
    const int sub = Host()->GetCurrentGlobalPage();
    ASSERT_NE(global->GetPage(sub), nullptr);
    EXPECT_LT(Window()->EfGetLayerIndex(global->GetPage(sub)), 0);
    EXPECT_EQ(global->GetPage(1 - sub), nullptr);
    EXPECT_FALSE(Container()->PrepareNextPage(true)) << "all a first visit makes is made";
    EXPECT_EQ(Tabs(*this, ToolBar()), (std::vector<int>{1, 0, 0}));
    // What is on the screen is the pages' pictures: the tool bar's and the page's backgrounds.
    EXPECT_EQ(Pixel(699, 20), GetBitmap("BG_MainToolBar")->GetPixel(699, 20));
    EXPECT_EQ(Pixel(690, 500), GetBitmap("BG_SampleLibrarian")->GetPixel(690, 500 - kPageTop));
}

TEST_F(MainWindowTest, TheTabsShowThePagesAndThePagesAreKept) {
    CEfWindowLayer* samples = Page();
    Click("PageProgMemory");
    EXPECT_EQ(Host()->GetCurrentPage(), 1);
    EXPECT_EQ(Container()->GetCurrentPage(), 1);
    EXPECT_EQ(Tabs(*this, ToolBar()), (std::vector<int>{0, 1, 0}));
    ASSERT_NE(Container()->GetPage(1), nullptr);
    // A hidden page is out of the window: no idle calls, no messages.
    EXPECT_LT(Window()->EfGetLayerIndex(samples), 0);
    EXPECT_GE(Window()->EfGetLayerIndex(Container()->GetPage(1)), 0);

    Click("PageGlobal");
    EXPECT_EQ(Tabs(*this, ToolBar()), (std::vector<int>{0, 0, 1}));
    CEfWindowLayer* global = Container()->GetPage(2);
    Click("PageSampleLib");
    EXPECT_EQ(Container()->GetPage(0), samples) << "made once and kept";
    EXPECT_EQ(Tabs(*this, ToolBar()), (std::vector<int>{1, 0, 0}));
    Click("PageGlobal");
    EXPECT_EQ(Container()->GetPage(2), global);

    // The tab of the page shown changes nothing.
    Click("PageGlobal");
    EXPECT_EQ(Host()->GetCurrentPage(), 2);
    EXPECT_EQ(Tabs(*this, ToolBar()), (std::vector<int>{0, 0, 1}));
}

TEST_F(MainWindowTest, APageThatRefusesTheChangeKeepsTheTabs) {
    struct CRefusing : CT2840HostListener {
        bool OnHostPageChanging(int) override { return false; }
    } refusing;
    Host()->AddListener(&refusing);
    Click("PageProgMemory");
    EXPECT_EQ(Host()->GetCurrentPage(), 0);
    EXPECT_EQ(Container()->GetCurrentPage(), 0);
    EXPECT_EQ(Tabs(*this, ToolBar()), (std::vector<int>{1, 0, 0}));
    Host()->DeleteListener(&refusing);
}

// A page exchanged on a click is on the screen as soon as the click has been handled, not at the
// window's next tick.
// Start-up leaves the preview's sound output until the window is first on the screen; the page has
// asked for it to run, and so it runs from then on.
TEST_F(MainWindowTest, ThePreviewsOutputIsSetUpOnceTheWindowIsShownAndRuns) {
    ASSERT_NE(Engine(), nullptr);
    EXPECT_FALSE(Engine()->IsSetUpPending());
    ASSERT_NE(Engine()->GetAudioOutput(), nullptr);
    EXPECT_TRUE(Engine()->GetAudioOutput()->IsRunning());
}

TEST_F(MainWindowTest, ANewPageIsPresentedWithoutWaitingForTheTick) {
    IdleCounter counter(Window());
    const tagHfcPoint tab = PointOf("PageProgMemory");
    const uint32_t before = Pixel(360, 160);
    const int presented = Win()->GetPresentCount();
    m_pScreen->Click(Win(), tab.x, tab.y);
    m_pLoop->Advance(0);
    EXPECT_GT(Win()->GetPresentCount(), presented);
    EXPECT_EQ(counter.Idles(), 0) << "drawn without an idle call out of turn";
    EXPECT_NE(Pixel(360, 160), before) << "the Sample Librarian is gone";
    EXPECT_EQ(Pixel(360, 160), GetBitmap("BG_ProgramMemoryEdit")->GetPixel(360, 160 - kPageTop));
    EXPECT_EQ(
        Pixel(PointOf("PageProgMemory").x, 60),
        GetBitmap("ButtonTabModeProgramMemory")->GetPixel(PointOf("PageProgMemory").x - 167, 2 * 45 + 18))
        << "the tab shows the page in the same frame";
}

TEST_F(MainWindowTest, TheTitleShowsTheDocumentsNameAndItsModifiedMark) {
    EXPECT_EQ(Title(), "Untitled - ZQ7+ Editor");
    Host()->SetModified(true);
    Tick();
    EXPECT_EQ(Title(), "Untitled * - ZQ7+ Editor");
    EXPECT_TRUE(Win()->IsModified());
    Host()->SetModified(false);
    Tick();
    EXPECT_EQ(Title(), "Untitled - ZQ7+ Editor");
    EXPECT_FALSE(Win()->IsModified());

    // A saved document takes its file's name.
    CTestTempDir dir;
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("song.q7a"));
    Click("BtnSave");
    Tick();
    EXPECT_EQ(Title(), "song.q7a - ZQ7+ Editor");
}

TEST_F(MainWindowTest, TheToolBarButtonsRunTheHostsOperations) {
    CTestTempDir dir;
    // Save always asks for a name, and the document saved there opens again.
    Host()->GetAllData()->GetGlobalData()->SetParameter(kMark, 3);
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("first.q7a"));
    Click("BtnSave");
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("second.q7a"));
    Click("BtnSave");
    ASSERT_EQ(m_pDialogs->GetFileChoosers().size(), 2u);
    EXPECT_TRUE(m_pDialogs->GetFileChoosers()[1].save);
    Host()->GetAllData()->GetGlobalData()->SetParameter(kMark, 0);
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("first.q7a"));
    Click("BtnOpen");
    EXPECT_EQ(MarkOf(Host()->GetAllData()), 3);
    EXPECT_EQ(Title(), "first.q7a - ZQ7+ Editor");

    // Receive All Data from the simulated unit: its content comes in, and the document is modified.
    CSimulatedZq7Unit::Bytes global = m_pUnit->GetGlobal();
    global[100] ^= 0x5A;
    m_pUnit->SetGlobal(global);
    Click("BtnReceive");
    EXPECT_EQ(Host()->GetAllData()->GetGlobalData()->GetGlobalData().aucData[100], global[100]);
    EXPECT_TRUE(Host()->IsModified());
    // Transmit All Data asks first; No sends nothing, Yes sends it.
    m_pUnit->ClearRecords();
    m_pDialogs->QueueAlertAnswer(kNo);
    Click("BtnTransmit");
    EXPECT_EQ(Keys().back(), 32);
    EXPECT_TRUE(m_pUnit->Received().empty());
    global[100] ^= 0xFF;
    m_pUnit->SetGlobal(global);
    m_pDialogs->QueueAlertAnswer(kYes);
    Click("BtnTransmit");
    EXPECT_EQ(m_pUnit->GetGlobal()[100], Host()->GetAllData()->GetGlobalData()->GetGlobalData().aucData[100]);
}

TEST_F(MainWindowTest, TheCloseBoxQuitsAfterTheSaveChangesQuestion) {
    // Not modified: it quits at once.
    Win()->PressCloseBox();
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
    EXPECT_TRUE(Window()->IsCreated()) << "the application's shut-down destroys it";
}

TEST_F(MainWindowTest, CancellingTheSaveChangesQuestionKeepsTheWindowAndTheDocument) {
    Host()->SetModified(true);
    m_pDialogs->QueueAlertAnswer(kCancel);
    Win()->PressCloseBox();
    EXPECT_FALSE(m_pLoop->IsQuitRequested());
    EXPECT_TRUE(Host()->IsModified());
    ASSERT_EQ(m_pDialogs->GetAlerts().size(), 1u);
    // Don't Save quits.
    m_pDialogs->QueueAlertAnswer(kDontSave);
    Win()->PressCloseBox();
    EXPECT_TRUE(m_pLoop->IsQuitRequested());
}

TEST_F(MainWindowTest, TheCloseBoxDoesNothingWhileADialogRuns) {
    Host()->SetModified(true);
    CT2840DialogFlag busy;
    ASSERT_TRUE(busy.Show());
    Win()->PressCloseBox();
    EXPECT_FALSE(m_pLoop->IsQuitRequested());
    EXPECT_TRUE(m_pDialogs->GetAlerts().empty()) << "not even the question";
}

// Every dialog, chooser and alert the user brings up stands over the main window; an alert opened
// while Preferences is up stands over Preferences.
TEST_F(MainWindowTest, EveryDialogStandsOverTheMainWindow) {
    void* const main = Win();
    // The open and save choosers from the tool bar, and the export chooser of a bank (cancelled).
    Click("BtnOpen");
    Click("BtnSave");
    FillBank(Bank(0), 480, 5);
    m_pMenus->QueuePopupChoice(1);
    Click("BtnWaveExport");
    ASSERT_EQ(m_pDialogs->GetFileChoosers().size(), 3u);
    for (const auto& chooser : m_pDialogs->GetFileChoosers()) EXPECT_EQ(chooser.parent, main);

    // The progress windows of a bank sent to the unit and of all data received, and the window of
    // the sample dumps.
    Host()->GetPreferencesData()->SetWarnBeforeTransmit(false);
    Click("BtnWaveTransmit");
    Click("BtnWaveReceive");
    Click("BtnReceive");
    EXPECT_TRUE(Keys().empty());
    const auto& windows = m_pDialogs->GetShownWindows();
    EXPECT_GE(windows.size(), 4u);
    for (const auto& w : windows) EXPECT_EQ(w.parent, main) << w.name;
    EXPECT_GE(std::count(m_pDialogs->GetLog().begin(), m_pDialogs->GetLog().end(), "run DialogProgress"), 2);

    // The question before a transmission (No), a transfer's error, the save-changes question (Cancel).
    Host()->GetPreferencesData()->SetWarnBeforeTransmit(true);
    m_pDialogs->QueueAlertAnswer(kNo);
    Click("BtnTransmit");
    Host()->GetPreferencesData()->SetMidiInDeviceName("");
    Click("BtnReceive");
    Host()->SetModified(true);
    m_pDialogs->QueueAlertAnswer(kCancel);
    Win()->PressCloseBox();
    EXPECT_EQ(Keys(), (std::vector<int>{32, 16, -1}));
    for (const auto& alert : m_pDialogs->GetAlerts()) EXPECT_EQ(alert.parent, main) << alert.informative;

    // Preferences from the menu, with an error shown while it is up.
    void* preferences = nullptr;
    m_pDialogs->QueueModalScript("Preferences", [&](CHfcHeadlessDialogWindow& w) {
        preferences = &w;
        CT2840MessageBox().Execute(20, CT2840MessageBox::kStyleError, Window());
        w.PressCloseBox();
    });
    ASSERT_TRUE(CHfcHeadlessMenuBackend::ChooseCommand(m_pApp->GetMenuBar(), HfcFourCC("pref")));
    ASSERT_EQ(windows.back().name, "Preferences");
    EXPECT_EQ(windows.back().parent, main);
    EXPECT_EQ(m_pDialogs->GetAlerts().back().parent, preferences);
    // With it gone, the next one stands over the main window again.
    CT2840MessageBox().Execute(20, CT2840MessageBox::kStyleError, Window());
    EXPECT_EQ(m_pDialogs->GetAlerts().back().parent, main);
}

// Saves a document with a mark in its global data, as a file of the name in dir.
std::string SavedDocument(const CTestTempDir& dir, const char* name, int mark) {
    return SaveMarkedDocument(dir.PathOf(name), mark);
}

TEST_F(MainWindowTest, AnAllDataFileDroppedOnTheWindowIsOpened) {
    CTestTempDir dir;
    const std::string first = SavedDocument(dir, "first.Q7A", 1);
    const std::string second = SavedDocument(dir, "second.q7a", 2);
    const std::string memories = dir.PathOf("memories.q7p");
    const std::string folder = dir.PathOf("folder.q7a");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const tagHfcPoint overToolBar{600, 60};
    // Over the window, only an all-data file that is there to read shows an effect: the extension
    // in capitals counts, another kind or a two-letter extension does not.
    struct Case {
        std::vector<std::string> files;
        int effect;
    } cases[] = {
        {{first}, 1},
        {{memories}, 0},
        {{dir.PathOf("x.q7")}, 0},
        {{memories, second}, 1},
        {{dir.PathOf("gone.q7a")}, 0},
        {{folder, dir.PathOf("gone.q7a")}, 0},
        {{folder, second}, 1},
    };
    for (const Case& c : cases) {
        const tagHfcPoint s = ScreenPoint(overToolBar);
        std::vector<tagHfcDragRecord> records;
        for (const std::string& f : c.files) {
            tagHfcDragRecord r;
            r.type = CHfcDragFlavor::kTypeFile;
            r.path = f;
            records.push_back(r);
        }
        m_pScreen->DragMoveTo(s.x, s.y, records);
        EXPECT_EQ(m_pScreen->GetLastDragEffect(), c.effect) << c.files.back();
        m_pScreen->DragCancel();
    }

    // A drop of no file that can be read takes nothing and says nothing.
    CTestCapturedStderr notices;
    EXPECT_EQ(DropFiles(overToolBar, {folder, dir.PathOf("gone.q7a")}), 0);
    EXPECT_FALSE(Window()->IsDropPending());
    Tick();
    EXPECT_TRUE(Keys().empty());
    // The first all-data file of the drag is opened once the drop has ended.
    EXPECT_EQ(DropFiles(overToolBar, {memories, folder, first, second}), 1);
    EXPECT_TRUE(Window()->IsDropPending());
    // A second drop is refused until the first file has been opened.
    EXPECT_EQ(DropFiles(overToolBar, {second}), 0);
    Tick();
    EXPECT_FALSE(Window()->IsDropPending());
    EXPECT_EQ(MarkOf(Host()->GetAllData()), 1);
    EXPECT_EQ(Title(), "first.Q7A - ZQ7+ Editor");
    // The files of the taken drop that were passed are named on stderr, each with its reason.
    EXPECT_EQ(notices
                  .PassOnAllBut({"memories.q7p: left alone: not an all-data file",
                                 "folder.q7a: could not be opened",
                                 "second.q7a: left alone: an earlier file of the drop was taken"})
                  .size(),
              3u);
    // Then drops are taken again.
    EXPECT_EQ(DropFiles(overToolBar, {second}), 1);
    Tick();
    EXPECT_EQ(MarkOf(Host()->GetAllData()), 2);
}

// A drop of several all-data files opens the first that opens: a damaged one leaves the next to be
// tried, its message shown once however many fail, and each file of the drop not taken is named on
// the standard error with why.
TEST_F(MainWindowTest, ADropGoesOnPastAFileThatCannotBeOpened) {
    CTestTempDir dir;
    const std::vector<std::string> files = {dir.PathOf("notes.txt"), dir.PathOf("first.q7a"),
                                            dir.PathOf("second.q7a"), SavedDocument(dir, "good.q7a", 7),
                                            SavedDocument(dir, "after.q7a", 8)};
    for (size_t i = 0; i < 3; ++i) std::ofstream(files[i]) << "not a document";
    CTestCapturedStderr capture;
    EXPECT_EQ(DropFiles({600, 60}, files), 1);
    Tick();
    const std::string said = capture.Text();
    EXPECT_EQ(MarkOf(Host()->GetAllData()), 7);
    EXPECT_EQ(Title(), "good.q7a - ZQ7+ Editor");
    EXPECT_EQ(Keys().size(), 1u) << "the damaged files' message, once";
    const std::string lines[] = {
        files[0] + ": left alone: not an all-data file\n",
        files[1] + ": not opened: ",
        files[2] + ": not opened: ",
        files[4] + ": left alone: an earlier file of the drop was taken\n",
    };
    for (const std::string& line : lines) EXPECT_NE(said.find(line), std::string::npos) << line << said;
    EXPECT_EQ(said.find("good.q7a"), std::string::npos) << said;
}

TEST_F(MainWindowTest, NoFileIsTakenWhileADialogRuns) {
    CTestTempDir dir;
    const std::string file = SavedDocument(dir, "song.q7a", 1);
    {
        CT2840DialogFlag busy;
        ASSERT_TRUE(busy.Show());
        EXPECT_EQ(DropFiles({600, 60}, {file}), 0);
    }
    EXPECT_EQ(DropFiles({600, 60}, {file}), 1);
}

// The text being typed into the tempo field.
std::string TypedTempo(CEfControl* field) {
    auto* box = dynamic_cast<CHfcCtrlCharEditText*>(field->GetHfcControl());
    return box ? box->GetEditText() : "";
}

constexpr uint32_t kEditCommands[] = {HfcFourCC("cut "), HfcFourCC("copy"), HfcFourCC("past"),
                                      HfcFourCC("clea")};

// While a field is typed into, the Edit items show disabled and their shortcuts, which then reach
// the field, neither type there nor touch the bank; once the typing has ended they act again.
TEST_F(MainWindowTest, WhileAFieldIsTypedIntoTheEditCommandsLeaveThePageAlone) {
    // A loop, whose tempo can be typed.
    FillBank(Bank(0), 2000, 5);
    Bank(0)->SetSampleType(1);
    Host()->ResetUndoHistory();  // the typing starts from the bank filled
    Page()->UpdateSampleInfo();
    // Something to paste, so that Paste is enabled once the typing ends.
    Chord('c', 2);
    ASSERT_TRUE(HfcGetClipboardBackend()->IsFormatAvailable(uint32_t(GetClipboardType("SampleData"))));
    const std::vector<uint8_t> before = Image(Bank(0));
    CHfcMenuBar* bar = m_pApp->GetMenuBar();

    Click("SampleTempo");
    ASSERT_TRUE(Control("SampleTempo")->IsInTextEdit());
    Type("13");
    for (uint32_t command : kEditCommands)
        EXPECT_FALSE(CHfcHeadlessMenuBackend::IsCommandEnabled(bar, command)) << command;
    for (char letter : {'x', 'c', 'v', 'a'}) Chord(letter, 2);
    Chord('z', 4);
    Chord('z', 8);
    for (uint32_t command : kEditCommands) EXPECT_FALSE(CHfcHeadlessMenuBackend::ChooseCommand(bar, command));
    Host()->OnMenuEditCut();
    Host()->OnMenuEditPaste();
    Type("3");
    EXPECT_EQ(TypedTempo(Control("SampleTempo")), "133") << "no chord typed its letter";
    EXPECT_EQ(Image(Bank(0)), before) << "nothing was cut, cleared or pasted";
    EXPECT_FALSE(Host()->IsModified());

    Return();
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 133.0);
    EXPECT_EQ(Bank(0)->GetLoadedSampleFrameLength(), 2000);
    for (uint32_t command : kEditCommands)
        EXPECT_TRUE(CHfcHeadlessMenuBackend::IsCommandEnabled(bar, command)) << command;
    Chord('x', 2);
    EXPECT_EQ(Bank(0)->GetLoadedSampleFrameLength(), 0) << "the bank is cut now";
}

// Every command that uses the document's data ends the typing first, as a click elsewhere does:
// what was typed is in the document the command saves, sends or asks about.
TEST_F(MainWindowTest, ACommandThatUsesTheDocumentCommitsTheTypingFirst) {
    CTestTempDir dir;
    const std::string other = SavedDocument(dir, "other.q7a", 4);
    const int mark = MarkOf(Host()->GetAllData());
    FillBank(Bank(0), 2000, 5);
    Bank(0)->SetSampleType(1);
    auto choose = [this](uint32_t command) {
        CHfcHeadlessMenuBackend::ChooseCommand(m_pApp->GetMenuBar(), command);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* saved;  // the file it saves, or null
        bool asked;         // the save-changes question came: the typed tempo made a change
    };
    const Case cases[] = {
        {"save by its shortcut", [&] { Chord('s', 2); }, "shortcut.q7a", false},
        {"save as from the menu", [&] { choose(HfcFourCC("svas")); }, "menu.q7a", false},
        {"save from the tool bar", [&] { Click("BtnSave"); }, "toolbar.q7a", false},
        {"quit", [&] { Chord('q', 2); }, nullptr, true},
        {"the close box", [&] { Win()->PressCloseBox(); }, nullptr, true},
        {"new", [&] { Chord('n', 2); }, nullptr, true},
        {"open", [&] { Chord('o', 2); }, nullptr, true},
        {"a dropped document",
         [&] {
             DropFiles({600, 60}, {other});
         },
         nullptr, true},
        {"transmit all data", [&] { choose(HfcFourCC("Ztad")); }, nullptr, false},
        {"another page", [&] { Click("PageProgMemory"); }, nullptr, false},
    };
    for (const Case& c : cases) {
        CTestCapturedStderr notices;
        Host()->SetCurrentPage(0);
        Host()->GetAllDataIO()->ForgetFile();
        Bank(0)->SetOriginalTempo(120.0);
        Page()->UpdateSampleInfo();
        Host()->SetModified(false);
        const size_t alerts = m_pDialogs->GetAlerts().size();
        // Questions are answered Cancel (or No), so nothing else happens to the document.
        m_pDialogs->QueueAlertAnswer(kCancel);
        if (c.saved) m_pDialogs->QueueFileChooserAnswer(dir.PathOf(c.saved));
        Click("SampleTempo");
        Type("133");
        c.act();
        Tick();
        EXPECT_FALSE(Control("SampleTempo")->IsInTextEdit()) << c.what;
        EXPECT_EQ(Bank(0)->GetOriginalTempo(), 133.0) << c.what;
        const bool asked =
            m_pDialogs->GetAlerts().size() > alerts && m_pDialogs->GetAlerts()[alerts].hasOther;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_FALSE(m_pLoop->IsQuitRequested()) << c.what;
        EXPECT_EQ(MarkOf(Host()->GetAllData()), mark) << c.what << ": the document is still the same";
        // The dropped document that was not opened says why.
        const bool dropped = std::string(c.what) == "a dropped document";
        EXPECT_EQ(notices.PassOnAllBut({"other.q7a: not opened: the unsaved changes were kept"}).size(),
                  dropped ? 1u : 0u)
            << c.what;
        if (!c.saved) continue;
        CT2840AllData read;
        ASSERT_EQ(CT2840AllDataIO().SpecifiedFileOpen(&read, dir.PathOf(c.saved).c_str()), 2) << c.what;
        EXPECT_EQ(read.GetSampleData(0)->GetOriginalTempo(), 133.0) << c.what;
        EXPECT_FALSE(Host()->IsModified()) << c.what;
    }
}

// The stored position is pulled back onto the display so that the whole window shows, its menu
// bar above the content included.
class MainWindowPlacementTest : public EditorTest {
protected:
    void BeforeStart() override {
        m_pScreen->SetDesktopSize(720, 560);
        m_pScreen->SetMenuBarHeight(25);
    }
};

TEST_F(MainWindowPlacementTest, TheWindowIsPlacedOnTheDisplay) {
    // The stored position is the default (50, 50): the window would reach to 750 x 601.
    const tagHfcRect content = Win()->GetContentRect();
    EXPECT_EQ(content.right - content.left, 700);
    tagHfcRect outer{};
    Window()->GetWindowRect(&outer);
    EXPECT_EQ(outer.left, 20);
    EXPECT_EQ(outer.top, 560 - 526 - 25);
    // A move is kept for the next start.
    Win()->MoveTo(20, 30);
    int x = 0, y = 0;
    Host()->GetWindowPosition(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
}

}  // namespace
