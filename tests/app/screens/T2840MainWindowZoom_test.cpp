#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/screens/T2840MainWindow.h"
#include "framework/core/EfResourceManager.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcPreferences.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/core/HfcScale.h"
#include "platform/core/HfcStderrCapture.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "tests/app/screens/EditorTest.h"
#include "tests/support/BmpTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

// The editor with no settings file: each test starts as a first start does.
class MainWindowZoomTest : public EditorTest {
protected:
    void BeforeStart() override {
        std::filesystem::remove(CHfcPreferences::GetStorePath());
        m_pScreen->SetDesktopSize(1920, 1200);
    }
    void TearDown() override {
        EditorTest::TearDown();
        std::filesystem::remove(CHfcPreferences::GetStorePath());
    }
    void Menu(const char (&command)[5]) {
        m_pApp->OnMacCommand(int(HfcFourCC(command)));
        Tick();
    }
    // The program ended and started again on the same settings file.
    void Restart() {
        m_pApp->ExitInstance();
        m_pApp = std::make_unique<CT2840Application>();
        ASSERT_TRUE(m_pApp->InitInstance());
        SelectSimulatedUnitPorts(*Host()->GetPreferencesData());
        m_pScreen->ActivateWindow(Win());
        Tick();
    }
    const CHfcBmp& Shown() const { return Win()->GetScreen(); }
    int Zoom() const { return Window()->GetZoom(); }
};

// Never zoomed, the window decodes no picture for another step; once a step is taken, the idle
// loop decodes every picture in use for the steps either side, and a step there and back shows
// exactly what it showed before.
TEST_F(MainWindowZoomTest, OnceZoomedTheStepsEitherSideAreDecodedWhileIdle) {
    CEfResourceManager* resources = GetResourceManager();
    ASSERT_NE(resources, nullptr);
    const auto inUse = [&] {
        std::vector<long> loaded;
        for (long i = 0; i < resources->GetCount(); ++i)
            if (resources->IsLoaded(i)) loaded.push_back(i);
        return loaded;
    };
    const auto readyAt = [&](int32_t quarters) {
        int ready = 0;
        for (long i : inUse()) ready += resources->IsReadyAt(i, {quarters});
        return ready;
    };
    Tick(100);
    ASSERT_GT(inUse().size(), 40u) << "the pages were not made while idle";
    EXPECT_EQ(readyAt(3) + readyAt(5), 0);
    Menu("zmin");
    ASSERT_EQ(Zoom(), 5);
    const std::vector<uint32_t> at125 = TestBmpPixels(Shown());
    Tick(300);
    EXPECT_EQ(readyAt(4), int(inUse().size()));
    EXPECT_EQ(readyAt(6), int(inUse().size()));
    EXPECT_EQ(readyAt(3), 0) << "a step two away was decoded";
    Menu("zmin");
    Menu("zmou");
    ASSERT_EQ(Zoom(), 5);
    EXPECT_TRUE(TestBmpPixels(Shown()) == at125);
}

// A step whose set of pictures has a file missing is refused, the file named, rather than shown
// with blanks; the steps whose sets are whole still work.
TEST_F(MainWindowZoomTest, AStepWhoseSetIsNotWholeIsRefusedNamingTheMissingFile) {
    const CTestTempDir dir("zq7-zoom-set");
    for (const auto& entry : std::filesystem::directory_iterator(HfcGetResourcesDirectory()))
        if (entry.path().filename() != "BG_About@125.png")
            std::filesystem::copy_file(entry.path(), dir.PathOf(entry.path().filename().string()));
    HfcMacSetBundle(dir.Path().c_str());
    CHfcStderrCapture capture;
    ASSERT_TRUE(capture.Begin());
    Menu("zmin");
    const std::string said = capture.End();
    EXPECT_EQ(Zoom(), 4);
    EXPECT_EQ(Shown().GetDeviceWidth(), 700);
    EXPECT_NE(said.find("missing resource: " + dir.PathOf("BG_About@125.png")), std::string::npos) << said;
    Window()->SetZoom(6);
    HfcMacSetBundle(nullptr);
    EXPECT_EQ(Zoom(), 6);
}

// Each step of the View menu draws the page once at the step's scale, exactly as a start at that
// zoom draws it (so no layer is left at the scale before), and the step is what the next start
// takes.
TEST_F(MainWindowZoomTest, EachStepShowsWhatAStartAtThatZoomShows) {
    struct Case {
        const char (&command)[5];
        int zoom;
    };
    const Case cases[] = {{"zmin", 5}, {"zmin", 6}, {"zmin", 7}, {"zmin", 8}, {"zmin", 8},
                          {"zm00", 4}, {"zmou", 3}, {"zmou", 3}, {"zmin", 4}};
    for (const Case& c : cases) {
        const tagHfcScale scale{c.zoom}, before{Zoom()};
        Win()->ResetPresentCounts();
        m_pApp->OnMacCommand(int(HfcFourCC(c.command)));
        ASSERT_EQ(Zoom(), c.zoom) << c.command;
        // A step is shown in one present of the whole page; a step that is none shows nothing.
        EXPECT_EQ(Win()->GetPresentCount(), scale == before ? 0 : 1) << scale.Percent();
        if (!(scale == before)) {
            EXPECT_EQ(Win()->GetPresentedPixels(), int64_t(scale.Edge(700)) * scale.Edge(526))
                << scale.Percent();
        }
        Tick();
        ASSERT_EQ(Shown().GetDeviceWidth(), scale.Edge(700)) << scale.Percent();
        ASSERT_EQ(Shown().GetDeviceHeight(), scale.Edge(526)) << scale.Percent();
        const std::vector<uint32_t> stepped = TestBmpPixels(Shown());
        // The page is opaque, its last device row too where the step's rule ends the page inside it.
        int translucent = 0;
        for (uint32_t pixel : stepped) translucent += (pixel >> 24) != 0xFF;
        EXPECT_EQ(translucent, 0) << scale.Percent() << " %";
        Restart();
        ASSERT_EQ(Zoom(), c.zoom) << "after a restart at " << scale.Percent();
        const std::vector<uint32_t> started = TestBmpPixels(Shown());
        int differ = 0;
        for (size_t i = 0; i < stepped.size() && i < started.size(); ++i) differ += stepped[i] != started[i];
        EXPECT_EQ(stepped.size(), started.size()) << scale.Percent();
        EXPECT_EQ(differ, 0) << scale.Percent() << " %";
    }
}

// The display's scale changing under the window (moved to a monitor of another scale): the page is
// made again at the zoom times the new scale and shown in one present of the whole, as a start at
// that zoom on that display shows it; the zoom stays the user's.
TEST_F(MainWindowZoomTest, ADisplayOfAnotherScaleShowsThePageAtTheZoomTimesItsScale) {
    Menu("zmin");
    Menu("zmin");
    ASSERT_EQ(Zoom(), 6);
    for (const int windowScale : {2, 1}) {
        const tagHfcScale device{6 * windowScale};
        Win()->ResetPresentCounts();
        m_pScreen->ChangeWindowScale(windowScale);
        EXPECT_EQ(Window()->GetDeviceScale(), device);
        EXPECT_EQ(Win()->GetPresentCount(), 1) << device.Percent();
        EXPECT_EQ(Win()->GetPresentedPixels(), int64_t(device.Edge(700)) * device.Edge(526))
            << device.Percent();
        EXPECT_EQ(Zoom(), 6);
        Tick();
        const std::vector<uint32_t> changed = TestBmpPixels(Shown());
        Restart();
        EXPECT_EQ(Window()->GetDeviceScale(), device);
        EXPECT_TRUE(changed == TestBmpPixels(Shown())) << device.Percent();
    }
}

// A layer marked opaque lets the window compose nothing beneath it: its store must hold an opaque
// pixel everywhere once drawn, on every page at every step, or the frame shows what lay there before.
TEST_F(MainWindowZoomTest, EveryLayerMarkedOpaqueIsOpaqueWhereverItsStoreLies) {
    for (const int32_t zoom : kHfcZoomSteps) {
        ASSERT_TRUE(Window()->SetZoom(zoom));
        for (int page = 0; page < CT2840MainContainer::kPageCount; ++page) {
            Host()->SetCurrentPage(page);
            Tick();
            for (int i = 0; i < Window()->GetLayerCount(); ++i) {
                CHfcWindowLayer* layer = Window()->GetLayerByIndex(i);
                const CHfcBmp* store = layer->GetOffscreen() ? layer->GetOffscreen()->GetBitmap() : nullptr;
                if (!layer->IsVisible() || !layer->IsOpaque() || !store) continue;
                int translucent = 0;
                for (int y = 0; y < store->GetDeviceHeight(); ++y)
                    for (int x = 0; x < store->GetDeviceWidth(); ++x)
                        translucent += (store->GetPixel(x, y) >> 24) != 0xFF;
                EXPECT_EQ(translucent, 0) << typeid(*layer).name() << " at " << tagHfcScale{zoom}.Percent()
                                          << " % on page " << page;
            }
        }
    }
}

// Steps there and back taken quicker than the idle time clears the stores let go: each layer is
// made again in a store that still holds some picture, and the page comes back exactly as it was.
TEST_F(MainWindowZoomTest, AStepThereAndBackBeforeAnyIdleShowsThePageAsItWas) {
    for (int page = 0; page < CT2840MainContainer::kPageCount; ++page) {
        Host()->SetCurrentPage(page);
        Tick();
        for (const int32_t zoom : {3, 5, 7, 8}) {
            ASSERT_TRUE(Window()->SetZoom(zoom));
            Tick(20);
            const std::vector<uint32_t> before = TestBmpPixels(Shown());
            for (const int direction : {1, -1}) {
                const int32_t other = HfcStepZoom(zoom, direction);
                if (other == zoom) continue;
                ASSERT_TRUE(Window()->SetZoom(other));
                ASSERT_TRUE(Window()->SetZoom(zoom));
                EXPECT_TRUE(TestBmpPixels(Shown()) == before)
                    << tagHfcScale{zoom}.Percent() << " % by " << tagHfcScale{other}.Percent()
                    << " % on page " << page;
            }
        }
    }
}

// A page turned at a zoom, made there for the first time, is drawn as one made before the step.
TEST_F(MainWindowZoomTest, APageFirstShownAtAZoomIsDrawnAsAtAStartThere) {
    Menu("zmin");
    Menu("zmin");
    for (const char* tab : {"PageProgMemory", "PageGlobal", "PageSampleLib"}) {
        const tagHfcPoint p = PointOf(tab);
        m_pScreen->Click(Win(), tagHfcScale{6}.Edge(p.x), tagHfcScale{6}.Edge(p.y));
        Tick();
    }
    Menu("zmin");
    Menu("zmou");
    const std::vector<uint32_t> shown = TestBmpPixels(Shown());
    Restart();
    EXPECT_TRUE(shown == TestBmpPixels(Shown()));
}

// At 150 % the pointer on the device pixel at the middle of each control of the tool bar and the
// page is over that control, as at 100 %; and a click on a tab turns the page.
TEST_F(MainWindowZoomTest, AtOneAndAHalfTheMiddleOfEachControlIsThatControl) {
    const auto hovered = [this](int zoom) {
        const tagHfcScale scale{zoom};
        std::vector<std::string> wrong;
        for (CEfWindowLayer* layer :
             {static_cast<CEfWindowLayer*>(ToolBar()), static_cast<CEfWindowLayer*>(Page())}) {
            const tagHfcRect at = layer->GetRect();
            for (int i = 0; i < layer->EfGetControlCount(); ++i) {
                CHfcControl* control = layer->EfGetControl(i)->GetHfcControl();
                if (!control->IsVisible() || !control->IsEnabled()) continue;
                const tagHfcRect& r = control->GetRect();
                if (r.right - r.left < 2 || r.bottom - r.top < 2) continue;
                const int x = at.left + (r.left + r.right) / 2, y = at.top + (r.top + r.bottom) / 2;
                m_pScreen->MoveInWindow(Win(), scale.Edge(x), scale.Edge(y));
                if (layer->GetHoveredControlIndex() != i) wrong.push_back(std::to_string(i));
            }
        }
        return wrong;
    };
    const std::vector<std::string> atUnit = hovered(4);
    Menu("zmin");
    Menu("zmin");
    ASSERT_EQ(Zoom(), 6);
    EXPECT_EQ(hovered(6), atUnit);
    const tagHfcPoint tab = PointOf("PageGlobal");
    m_pScreen->Click(Win(), tagHfcScale{6}.Edge(tab.x), tagHfcScale{6}.Edge(tab.y));
    Tick();
    EXPECT_EQ(Host()->GetCurrentPage(), CT2840MainContainer::kPageGlobal);
}

// A bank dragged at a zoom shows its button as the page draws it, at the page's scale.
TEST_F(MainWindowZoomTest, ADraggedBankShowsItsButtonAtTheZoom) {
    FillBank(Bank(0), 900, 5);
    Menu("zmin");
    Menu("zmin");
    const tagHfcScale scale{6};
    int drawn = -1;
    tagHfcScale imageScale;
    m_pScreen->SetDragScript([&](CHfcDragFlavor& flavor, int, int) {
        const CHfcBmp* image = flavor.GetDragImage() ? flavor.GetDragImage()->GetBitmap() : nullptr;
        if (!image) return 0;
        imageScale = image->GetScale();
        drawn = 0;
        for (int y = 0; y < image->GetDeviceHeight(); ++y)
            for (int x = 0; x < image->GetDeviceWidth(); ++x) drawn += image->GetPixel(x, y) != 0xFFFFFFFFu;
        return 0;
    });
    const tagHfcPoint p = PointOf("BtnSampleBankA");
    m_pScreen->MoveInWindow(Win(), scale.Edge(p.x), scale.Edge(p.y));
    m_pScreen->PressButton(1);
    m_pScreen->MoveInWindow(Win(), scale.Edge(p.x + 8), scale.Edge(p.y + 2));
    m_pScreen->ReleaseButton(1);
    Tick();
    m_pScreen->SetDragScript(nullptr);
    EXPECT_EQ(imageScale, scale);
    EXPECT_GT(drawn, 0) << "the image holds only the white it was filled with";
}

// The first start takes its zoom from the desktop's text size and the work area; from then on
// the step the user chose holds, whatever the desktop says.
class MainWindowFirstZoomTest : public MainWindowZoomTest {
protected:
    void BeforeStart() override {
        MainWindowZoomTest::BeforeStart();
        m_pScreen->SetFontResolution(120);
    }
};

TEST_F(MainWindowFirstZoomTest, TheFirstStartFollowsTheTextSizeAndTheChoiceHoldsAfter) {
    EXPECT_EQ(Zoom(), 5);
    m_pScreen->SetFontResolution(192);
    Restart();
    EXPECT_EQ(Zoom(), 8);  // nothing chosen yet: the desktop's text size still leads
    // A work area too small for it: the largest step that fits, and on a screen too small even
    // for 100 % that, the page scrolling in its window.
    struct Case {
        int dpi, width, height, zoom;
    };
    for (const Case& c : {Case{192, 1280, 800, 6}, Case{144, 1024, 600, 4}, Case{96, 1024, 600, 4},
                          Case{72, 1920, 1200, 3}}) {
        m_pScreen->SetFontResolution(c.dpi);
        m_pScreen->SetDesktopSize(c.width, c.height);
        Restart();
        EXPECT_EQ(Zoom(), c.zoom) << c.dpi << " dpi on " << c.width << " x " << c.height;
    }
    m_pScreen->SetDesktopSize(1920, 1200);
    m_pScreen->SetFontResolution(192);
    Restart();
    Menu("zmou");
    m_pScreen->SetFontResolution(96);
    Restart();
    EXPECT_EQ(Zoom(), 7);
}

}  // namespace
