// The Global page: its strip's tabs choosing the sub-page through the host, the sub-pages made
// once and kept, taken out of the window while hidden, the Edit commands going to the external
// controllers only, and the strip's four operations on the global data.
#include "app/screens/T2840GlobalContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840GlobalDataIO.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlResources.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "platform/ui/HfcClipboard.h"
#include "platform/ui/HfcDrawContext.h"
#include "tests/app/screens/GlobalPageTest.h"
#include "tests/support/TempDir.h"

namespace {

class GlobalContainerTest : public GlobalPageTest {};

// A listener that may refuse the next change of the global sub-page.
class CRefusingListener : public CT2840HostListener {
public:
    bool OnHostGlobalPageChanging(int page) override {
        asked.push_back(page);
        return !refuse;
    }
    bool refuse = false;
    std::vector<int> asked;
};

TEST_F(GlobalContainerTest, TheTabsChooseTheSubPageThroughTheHostAndTheHiddenOneLeavesTheWindow) {
    // The host starts on the external controllers: the selector and the switch layer.
    EXPECT_EQ(m_pHost->GetCurrentGlobalPage(), 1);
    ASSERT_NE(Strip(), nullptr);
    ASSERT_NE(Controllers(), nullptr);
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_EQ(ValueOf(Strip(), "PageGlblExtCtrl"), 1);
    EXPECT_EQ(ValueOf(Strip(), "PageGlblGlobal"), 0);
    EXPECT_TRUE(InWindow(Selector()));
    EXPECT_TRUE(InWindow(SwitchLayer()));
    EXPECT_EQ(Strip()->GetRect(), (tagHfcRect{0, 87, 700, 168}));
    EXPECT_EQ(Selector()->GetRect(), (tagHfcRect{0, 168, 360, 526}));
    EXPECT_EQ(SwitchLayer()->GetRect(), (tagHfcRect{360, 168, 700, 526}));

    ShowSettings();
    EXPECT_EQ(m_pHost->GetCurrentGlobalPage(), 0);
    ASSERT_NE(Settings(), nullptr);
    EXPECT_EQ(Settings()->GetRect(), (tagHfcRect{0, 168, 700, 526}));
    EXPECT_TRUE(InWindow(Settings()));
    EXPECT_FALSE(InWindow(Selector()));
    EXPECT_FALSE(InWindow(SwitchLayer()));
    EXPECT_EQ(ValueOf(Strip(), "PageGlblGlobal"), 1);
    EXPECT_EQ(ValueOf(Strip(), "PageGlblExtCtrl"), 0);

    // Back: the same layers, kept.
    CT2840GlobalGlobalLayer* settings = Settings();
    CT2840GlobalExtCtrlLayer* selector = Selector();
    ShowControllers();
    EXPECT_EQ(Selector(), selector);
    EXPECT_TRUE(InWindow(selector));
    EXPECT_FALSE(InWindow(settings));
    EXPECT_EQ(Settings(), settings);

    // The tab of the sub-page shown still asks the host; a listener that refuses a change leaves
    // the tabs as they were.
    CRefusingListener listener;
    m_pHost->AddListener(&listener);
    ClickOn(Strip(), "PageGlblExtCtrl");
    EXPECT_EQ(listener.asked, std::vector<int>{1});
    listener.refuse = true;
    ClickOn(Strip(), "PageGlblGlobal");
    EXPECT_EQ(m_pHost->GetCurrentGlobalPage(), 1);
    EXPECT_EQ(ValueOf(Strip(), "PageGlblGlobal"), 0);
    EXPECT_EQ(ValueOf(Strip(), "PageGlblExtCtrl"), 1);
    EXPECT_TRUE(InWindow(selector));
    m_pHost->DeleteListener(&listener);

    // The page itself hidden: strip and sub-page leave the window, and come back as they were.
    m_pWindow->EfRemoveLayer(m_pGlobal, false);
    EXPECT_FALSE(InWindow(Strip()));
    EXPECT_FALSE(InWindow(selector));
    EXPECT_FALSE(InWindow(SwitchLayer()));
    m_pWindow->EfAddLayer(m_pGlobal, false);
    EXPECT_TRUE(InWindow(Strip()));
    EXPECT_TRUE(InWindow(selector));
    EXPECT_TRUE(InWindow(SwitchLayer()));
    EXPECT_FALSE(InWindow(settings));
}

TEST_F(GlobalContainerTest, ASubPageChosenWhileThePageIsHiddenWaitsForThePage) {
    // Another page is shown: a change of sub-page in the host puts nothing into the window.
    m_pWindow->EfRemoveLayer(m_pGlobal, false);
    m_pHost->SetCurrentGlobalPage(0);
    Tick();
    EXPECT_FALSE(InWindow(Settings()));
    EXPECT_FALSE(InWindow(Selector()));
    EXPECT_FALSE(InWindow(Strip()));
    // The same for the controllers' own page while the settings show.
    m_pHost->SetCurrentExtCtrlController(14);
    EXPECT_FALSE(InWindow(SliderLayer()));

    m_pWindow->EfAddLayer(m_pGlobal, false);
    Tick();
    ASSERT_NE(Settings(), nullptr);
    EXPECT_TRUE(InWindow(Settings()));
    EXPECT_FALSE(InWindow(Selector()));
    ShowControllers();
    EXPECT_TRUE(InWindow(SliderLayer()));
    EXPECT_FALSE(InWindow(SwitchLayer()));
}

TEST_F(GlobalContainerTest, AHiddenSubPageHearsNoMessageAndReloadsWhenShown) {
    ShowSettings();
    ShowControllers();
    SetGlobal(10, -1, 9);  // the global channel, shown 10
    m_pHost->SendMessage(EfMakeMessage(3, -1, -1, -1, -1));
    Tick();
    EXPECT_EQ(ValueOf(Settings(), "P.GlobalCh"), 0);
    ShowSettings();
    EXPECT_EQ(ValueOf(Settings(), "P.GlobalCh"), 9);
    EXPECT_EQ(Shown(Settings(), "P.GlobalCh"), "10");
}

TEST_F(GlobalContainerTest, EditCommandsReachTheControllersOnlyWhileTheyAreShown) {
    m_pHost->SetCurrentPage(2);
    EXPECT_EQ(m_pGlobal->GetHostMenuTarget(), 2);
    const int32_t type = GetClipboardType("ExtCtrlData");
    CHfcClipboard clipboard;
    clipboard.Empty();

    // The selected controller (4, the first memory button) is copied while the controllers show.
    m_pHost->OnMenuEditCopy();
    EXPECT_TRUE(clipboard.IsFormatAvailable(uint32_t(type)));

    ShowSettings();
    clipboard.Empty();
    SetGlobal(26, 1, 77);
    m_pHost->SetModified(false);
    m_pGlobal->OnHostMenuEditCopy();
    m_pGlobal->OnHostMenuEditCut();
    m_pGlobal->OnHostMenuEditClear();
    m_pGlobal->OnHostMenuEditPaste();
    EXPECT_FALSE(clipboard.IsFormatAvailable(uint32_t(type)));
    EXPECT_EQ(GetGlobal(26, 1), 77);
    EXPECT_FALSE(m_pHost->IsModified());
}

TEST_F(GlobalContainerTest, LoadAndSaveGoThroughTheGlobalDataFilesAndLoadingReloadsBothSubPages) {
    CTestTempDir dir;
    ShowSettings();
    SetGlobal(10, -1, 6);
    SetGlobal(26, 0, 1);  // memory button 1: on, control change 99
    SetGlobal(26, 4, 1);
    SetGlobal(26, 1, 99);
    m_pHost->SetModified(true);
    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("g.q7g"));
    ClickOn(Strip(), "BtnSave");
    ASSERT_EQ(m_pDialogs->GetFileChoosers().size(), 1u);
    EXPECT_EQ(m_pDialogs->GetFileChoosers()[0].title, "Save ZQ7+ Global Data File");
    EXPECT_TRUE(m_pHost->IsModified());  // Save never clears it
    EXPECT_FALSE(m_pHost->GetFileLock());

    Global().Clear();
    m_pHost->SendMessage(EfMakeMessage(3, -1, -1, -1, -1));
    Tick();
    ASSERT_EQ(ValueOf(Settings(), "P.GlobalCh"), 0);
    m_pHost->SetModified(false);
    m_pDialogs->QueueFileChooserCancel();
    ClickOn(Strip(), "BtnLoad");
    EXPECT_FALSE(m_pHost->IsModified());

    m_pDialogs->QueueFileChooserAnswer(dir.PathOf("g.q7g"));
    ClickOn(Strip(), "BtnLoad");
    Tick();
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_FALSE(m_pHost->GetFileLock());
    EXPECT_EQ(GetGlobal(10), 6);
    EXPECT_EQ(ValueOf(Settings(), "P.GlobalCh"), 6);
    // The controllers' sub-page was hidden: it shows the loaded data when shown.
    ShowControllers();
    EXPECT_EQ(Shown(Selector(), "A.PrgMem1"), "#099");

    // While another dialog is up, nothing opens.
    CT2840DialogFlag flag;
    ASSERT_TRUE(flag.Show());
    ClickOn(Strip(), "BtnLoad");
    ClickOn(Strip(), "BtnSave");
    EXPECT_EQ(m_pDialogs->GetFileChoosers().size(), 3u);
}

TEST_F(GlobalContainerTest, EveryPopUpShowsEachOfItsValuesWhole) {
    ShowSettings();
    ShowControllers();
    char fontName[32] = "TrebuchetMS12P";
    const tagHfcBmpFontInfo* font = EfResolveFont(nullptr, fontName);
    ASSERT_NE(font, nullptr);
    int popups = 0;
    for (CEfWindowLayer* layer :
         std::initializer_list<CEfWindowLayer*>{Settings(), Selector(), SwitchLayer()}) {
        ASSERT_NE(layer, nullptr);
        for (int i = 0; i < layer->EfGetControlCount(); ++i) {
            auto* popup = dynamic_cast<CEfControlPopupParameter*>(layer->EfGetControl(i));
            if (!popup) continue;
            ++popups;
            const tagHfcRect r = popup->GetValueText()->GetHfcControl()->GetRect();
            for (int v = popup->GetMinValue(); v <= popup->GetMaxValue(); ++v) {
                char text[64] = "";
                popup->GetValueString(text, v, sizeof text);
                EXPECT_NE(text[0], 0) << popup->GetControlInformation()->m_szName << " " << v;
                EXPECT_LE(HfcGetBmpTextWidth(font, text), r.right - r.left)
                    << "\"" << text << "\" in " << popup->GetControlInformation()->m_szName;
            }
        }
    }
    EXPECT_EQ(popups, 8 + 1 + 3);
}

// The transfers of the global data, with the simulated unit on the wire.
class GlobalTransferTest : public GlobalPageTest {
protected:
    bool UsesUnit() const override { return true; }
};

TEST_F(GlobalTransferTest, TransmitAsksItsQuestionsAndNoAtEitherSendsNothing) {
    struct Case {
        bool warn;
        int sysEx;  // the System Exclusive filter switch
        std::vector<int> answers;
        std::vector<int> asked;
        bool sent;
    };
    const Case cases[] = {
        {true, 1, {kYes}, {31}, true},
        {true, 1, {kNo}, {31}, false},
        {true, 0, {kYes, kYes}, {31, 33}, true},
        {true, 0, {kNo}, {31}, false},  // the first No skips the second question
        {true, 0, {kYes, kNo}, {31, 33}, false},
        {false, 1, {}, {}, true},
        {false, 0, {kNo}, {33}, false},
    };
    int asked = 0;
    for (const Case& c : cases) {
        Prefs()->SetWarnBeforeTransmit(c.warn);
        SetGlobal(5, -1, c.sysEx);
        SetGlobal(10, -1, asked % 16);
        m_pUnit->ClearRecords();
        for (int a : c.answers) m_pDialogs->QueueAlertAnswer(a);
        ClickOn(Strip(), "BtnTransmit");
        const std::vector<int> keys = Keys();
        EXPECT_EQ(std::vector<int>(keys.begin() + asked, keys.end()), c.asked) << c.warn << " " << c.sysEx;
        asked = int(keys.size());
        EXPECT_EQ(!m_pUnit->Received().empty(), c.sent) << c.warn << " " << c.sysEx;
        if (c.sent) {
            const tagT2840GlobalData& block = Global().GetGlobalData();
            EXPECT_EQ(m_pUnit->GetGlobal(), std::vector<uint8_t>(block.aucData, block.aucData + 256));
        }
        EXPECT_FALSE(m_pHost->IsDialogShown());
    }
}

// The global channel that the global data of a block holds.
int ChannelOf(const std::vector<uint8_t>& block) {
    tagT2840GlobalData raw{};
    std::copy(block.begin(), block.begin() + std::min<size_t>(block.size(), sizeof raw.aucData), raw.aucData);
    CT2840GlobalData data;
    data.SetGlobalData(&raw);
    return data.GetParameter(EfMakeId(10, -1, -1, -1, -1));
}

// The strip's operations on the global data commit a number being typed on the sub-page first:
// it is in what is sent or saved.
TEST_F(GlobalTransferTest, TheStripsOperationsCommitWhatIsBeingTyped) {
    CTestTempDir dir;
    const std::string file = dir.PathOf("typed.q7g");
    Prefs()->SetWarnBeforeTransmit(false);
    SetGlobal(5, -1, 1);
    ShowSettings();

    TypeNumber(Settings(), "P.GlobalCh", "12", false);
    ClickOn(Strip(), "BtnTransmit");
    Deliver();
    EXPECT_FALSE(Control(Settings(), "P.GlobalCh")->IsInTextEdit());
    EXPECT_EQ(GetGlobal(10), 11);
    EXPECT_EQ(ChannelOf(m_pUnit->GetGlobal()), 11) << "the typed channel was sent";

    TypeNumber(Settings(), "P.GlobalCh", "5", false);
    m_pDialogs->QueueFileChooserAnswer(file);
    ClickOn(Strip(), "BtnSave");
    Deliver();
    CT2840GlobalData saved;
    ASSERT_EQ(CT2840GlobalDataIO().SpecifiedFileOpen(&saved, file.c_str()), 2);
    EXPECT_EQ(saved.GetParameter(EfMakeId(10, -1, -1, -1, -1)), 4) << "the typed channel was saved";
}

TEST_F(GlobalTransferTest, ReceiveReplacesTheGlobalDataAndEverySubPageShowsIt) {
    ShowSettings();
    CT2840GlobalData received;
    received.SetParameter(EfMakeId(10, -1, -1, -1, -1), 12);
    received.SetParameter(EfMakeId(26, 0, -1, -1, -1), 1);
    received.SetParameter(EfMakeId(26, 4, -1, -1, -1), 1);
    received.SetParameter(EfMakeId(26, 1, -1, -1, -1), 42);
    const tagT2840GlobalData& block = received.GetGlobalData();
    m_pUnit->SetGlobal(std::vector<uint8_t>(block.aucData, block.aucData + 256));
    m_pHost->SetModified(false);
    ClickOn(Strip(), "BtnReceive");
    Tick();
    EXPECT_TRUE(m_pHost->IsModified());
    EXPECT_EQ(GetGlobal(10), 12);
    EXPECT_EQ(ValueOf(Settings(), "P.GlobalCh"), 12);
    EXPECT_EQ(Shown(Settings(), "P.GlobalCh"), "13");
    ShowControllers();
    EXPECT_EQ(Shown(Selector(), "A.PrgMem1"), "#042");
    EXPECT_TRUE(Keys().empty());
}

TEST_F(GlobalTransferTest, ATransferTheUnitSpoilsChangesNothingAndMarksNothing) {
    ShowSettings();
    SetGlobal(10, -1, 7);
    m_pHost->SendMessage(EfMakeMessage(3, -1, -1, -1, -1));
    Tick();
    Prefs()->SetWarnBeforeTransmit(false);
    SetGlobal(5, -1, 1);
    const tagT2840GlobalData before = Global().GetGlobalData();
    const int sampling = 16 + CT2840MidiException::kWhileSampling;
    for (const char* button : {"BtnReceive", "BtnTransmit"}) {
        // The unit answers the global data's step with "busy sampling".
        m_pUnit->SetReplyOverride(1, 0x29);
        m_pHost->SetModified(false);
        const size_t shown = Keys().size();
        ClickOn(Strip(), button);
        Tick();
        const tagT2840GlobalData& after = Global().GetGlobalData();
        EXPECT_EQ(std::vector<uint8_t>(after.aucData, after.aucData + 256),
                  std::vector<uint8_t>(before.aucData, before.aucData + 256))
            << button;
        EXPECT_FALSE(m_pHost->IsModified()) << button;
        ASSERT_EQ(Keys().size(), shown + 1) << button;
        EXPECT_EQ(Keys().back(), sampling) << button;
        EXPECT_EQ(Shown(Settings(), "P.GlobalCh"), "8") << button;
        EXPECT_FALSE(m_pHost->IsDialogShown()) << button;
        EXPECT_FALSE(m_pHost->GetFileLock()) << button;
    }
}

}  // namespace
