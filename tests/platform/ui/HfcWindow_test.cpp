// The window core on the headless window system: the layer stack, the update queue in both
// methods, composition and presentation, and the window's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcBlit.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "tests/support/BmpTestUtil.h"
#include "tests/support/HeadlessWindows.h"

namespace {

// Records its hooks; can refuse to be created or closed, and reports its own deletion.
class TestWindow : public CHfcWindow {
public:
    explicit TestWindow(bool* deleted = nullptr) : m_pDeleted(deleted) {}
    ~TestWindow() override {
        if (m_pDeleted) *m_pDeleted = true;
    }
    bool OnCreate() override {
        m_aHooks.push_back("create");
        if (m_fOnCreate) m_fOnCreate(this);
        return m_bCreateAnswer;
    }
    void OnDestroy() override {
        m_aHooks.push_back("destroy");
        CHfcWindow::OnDestroy();
    }
    void OnPostDestroy() override {
        if (m_pHooksOut) m_pHooksOut->push_back("post-destroy");
        CHfcWindow::OnPostDestroy();
    }
    bool OnClose() override {
        m_aHooks.push_back("close");
        return m_bCloseAnswer;
    }
    bool OnTimer() override {
        ++m_iTicks;
        return true;
    }
    void OnActivated() override { m_aHooks.push_back("activated"); }
    void OnDeactivated() override { m_aHooks.push_back("deactivated"); }
    void OnMoved(int x, int y) override {
        m_aHooks.push_back("moved " + std::to_string(x) + "," + std::to_string(y));
    }

    bool* m_pDeleted;
    std::vector<std::string> m_aHooks;
    std::vector<std::string>* m_pHooksOut = nullptr;
    bool m_bCreateAnswer = true;
    bool m_bCloseAnswer = true;
    int m_iTicks = 0;
    std::function<void(TestWindow*)> m_fOnCreate;
};

class WindowTest : public HeadlessWindowsTest {
protected:
    void TearDown() override {
        for (auto& layer : m_aLayers) layer.reset();
        if (m_pWindow) m_pWindow->Destroy();
        HeadlessWindowsTest::TearDown();
    }
    TestWindow* MakeWindow(int w = 100, int h = 80, unsigned attributes = 1) {
        m_pWindow = new TestWindow(&m_bDeleted);
        EXPECT_TRUE(m_pWindow->Create("Test", 10, 20, w, h, attributes, nullptr, nullptr, nullptr));
        return m_pWindow;
    }
    ColourLayer* MakeLayer(int x, int y, int w, int h, uint32_t colour, bool show = true) {
        m_aLayers.push_back(std::make_unique<ColourLayer>());
        ColourLayer* layer = m_aLayers.back().get();
        EXPECT_TRUE(layer->Make(m_pWindow, x, y, w, h, colour));
        if (show) layer->Show(false);
        return layer;
    }
    std::vector<CHfcWindowLayer*> Stack() const {
        std::vector<CHfcWindowLayer*> stack;
        for (int i = 0; i < m_pWindow->GetLayerCount(); ++i) stack.push_back(m_pWindow->GetLayerByIndex(i));
        return stack;
    }

    TestWindow* m_pWindow = nullptr;
    bool m_bDeleted = false;
    std::vector<std::unique_ptr<ColourLayer>> m_aLayers;
};

TEST_F(WindowTest, LayerStackKeepsItsOrderThroughEveryOperation) {
    MakeWindow();
    ColourLayer* a = MakeLayer(0, 0, 10, 10, 0xFF000000);
    ColourLayer* b = MakeLayer(0, 0, 10, 10, 0xFF000000);
    ColourLayer* c = MakeLayer(0, 0, 10, 10, 0xFF000000);
    EXPECT_EQ(Stack(), (std::vector<CHfcWindowLayer*>{a, b, c}));

    EXPECT_FALSE(m_pWindow->AddLayer(b, false));  // already there: nothing changes
    EXPECT_FALSE(m_pWindow->AddLayer(nullptr, false));
    EXPECT_EQ(Stack(), (std::vector<CHfcWindowLayer*>{a, b, c}));

    EXPECT_TRUE(m_pWindow->RemoveLayer(b, false));
    EXPECT_EQ(Stack(), (std::vector<CHfcWindowLayer*>{a, c}));
    EXPECT_EQ(b->GetParentWindow(), nullptr);
    EXPECT_EQ(b->GetIndex(), -1);
    EXPECT_FALSE(m_pWindow->RemoveLayer(b, false));

    EXPECT_TRUE(m_pWindow->AddLayer(b, false));
    EXPECT_TRUE(m_pWindow->OrderLayer(b, 1, false));  // the top one goes to the bottom
    EXPECT_EQ(Stack(), (std::vector<CHfcWindowLayer*>{b, a, c}));
    EXPECT_TRUE(m_pWindow->OrderLayer(b, 0, false));
    EXPECT_EQ(Stack(), (std::vector<CHfcWindowLayer*>{a, c, b}));
    EXPECT_TRUE(m_pWindow->OrderLayer(a, 7, false));  // other orders move nothing
    EXPECT_EQ(Stack(), (std::vector<CHfcWindowLayer*>{a, c, b}));

    ColourLayer other;
    EXPECT_FALSE(m_pWindow->OrderLayer(&other, 0, false));
    EXPECT_FALSE(m_pWindow->ReplaceLayer(&other, a, false));
    EXPECT_FALSE(m_pWindow->ReplaceLayer(c, nullptr, false));
    EXPECT_FALSE(m_pWindow->ReplaceLayer(c, a, false));  // a would be held twice
    EXPECT_TRUE(m_pWindow->ReplaceLayer(c, &other, false));
    EXPECT_EQ(Stack(), (std::vector<CHfcWindowLayer*>{a, &other, b}));
    EXPECT_EQ(other.GetParentWindow(), m_pWindow);
    EXPECT_EQ(c->GetParentWindow(), nullptr);
    EXPECT_EQ(m_pWindow->GetLayerByIndex(-1), nullptr);
    EXPECT_EQ(m_pWindow->GetLayerByIndex(3), nullptr);

    m_pWindow->RemoveAllLayers(false);
    EXPECT_EQ(m_pWindow->GetLayerCount(), 0);
    EXPECT_EQ(a->GetParentWindow(), nullptr);
}

TEST_F(WindowTest, ALayerDeletedWhileInTheStackLeavesIt) {
    MakeWindow();
    MakeLayer(0, 0, 10, 10, 0xFF000000);
    auto doomed = std::make_unique<ColourLayer>();
    ASSERT_TRUE(doomed->Make(m_pWindow, 0, 0, 10, 10, 0xFF00FF00));
    doomed->Show(false);
    ASSERT_EQ(m_pWindow->GetLayerCount(), 2);
    doomed.reset();
    EXPECT_EQ(m_pWindow->GetLayerCount(), 1);
    m_pWindow->Update(nullptr);  // composes only what is left
}

TEST_F(WindowTest, ListMethodMergesContainedRectangles) {
    MakeWindow();
    m_pWindow->SetUpdateMethod(1);
    const tagHfcRect first{0, 0, 10, 10}, second{50, 50, 60, 60}, third{20, 0, 30, 10};
    m_pWindow->AddUpdateRect(&first);
    m_pWindow->AddUpdateRect(&second);
    m_pWindow->AddUpdateRect(&third);
    const tagHfcRect inside{2, 2, 5, 5};
    m_pWindow->AddUpdateRect(&inside);  // inside a listed one: unchanged
    m_pWindow->AddUpdateRect(&second);  // the same twice: one entry
    EXPECT_EQ(m_pWindow->GetUpdateRects(), (std::vector<tagHfcRect>{first, second, third}));

    // Contains the first and the third: replaces the first only; the third stays.
    const tagHfcRect wide{0, 0, 40, 20};
    m_pWindow->AddUpdateRect(&wide);
    EXPECT_EQ(m_pWindow->GetUpdateRects(), (std::vector<tagHfcRect>{wide, second, third}));

    m_pWindow->SetUpdateMethod(5);  // ignored
    EXPECT_EQ(m_pWindow->GetUpdateMethod(), 1);
}

TEST_F(WindowTest, UnionMethodCountsAZeroWidthUnionAsEmpty) {
    MakeWindow();
    ASSERT_EQ(m_pWindow->GetUpdateMethod(), 0);
    MakeLayer(0, 0, 100, 80, 0xFF102030);
    m_pWindow->FlushUpdateRect();
    Screen(m_pWindow)->ResetPresentCounts();

    const tagHfcRect thin{0, 0, 0, 10}, dot{5, 5, 6, 6};
    m_pWindow->AddUpdateRect(&thin);
    m_pWindow->AddUpdateRect(&dot);
    EXPECT_EQ(m_pWindow->GetUpdateUnion(), dot);
    const tagHfcRect other{20, 30, 25, 32};
    m_pWindow->AddUpdateRect(&other);
    EXPECT_EQ(m_pWindow->GetUpdateUnion(), (tagHfcRect{5, 5, 25, 32}));
    m_pWindow->FlushUpdateRect();
    EXPECT_EQ(Screen(m_pWindow)->GetLastPresented(), (std::vector<tagHfcRect>{{5, 5, 25, 32}}));

    // A union 10 wide and 0 high draws nothing and is reset.
    const tagHfcRect flat{0, 0, 10, 0};
    m_pWindow->AddUpdateRect(&flat);
    m_pWindow->FlushUpdateRect();
    EXPECT_EQ(Screen(m_pWindow)->GetPresentCount(), 1);
    EXPECT_EQ(m_pWindow->GetUpdateUnion(), (tagHfcRect{0, 0, 0, 0}));
}

TEST_F(WindowTest, FlushComposesTheVisibleLayersAndPresentsOnlyTheQueuedRectangles) {
    MakeWindow(100, 80);
    m_pWindow->SetUpdateMethod(1);
    MakeLayer(0, 0, 100, 80, 0xFF0000FF);                              // opaque blue background
    ColourLayer* top = MakeLayer(40, 30, 20, 20, 0x80FF0000);          // translucent red
    ColourLayer* hidden = MakeLayer(0, 0, 10, 10, 0xFF00FF00, false);  // never shown
    (void)hidden;
    m_pWindow->FlushUpdateRect();
    Screen(m_pWindow)->ResetPresentCounts();

    // Two rectangles, one reaching outside the frame: each is cut to it.
    const tagHfcRect a{35, 25, 45, 35}, b{90, 70, 130, 120};
    m_pWindow->AddUpdateRect(&a);
    m_pWindow->AddUpdateRect(&b);
    m_pWindow->FlushUpdateRect();
    EXPECT_EQ(Screen(m_pWindow)->GetPresentCount(), 1);
    EXPECT_EQ(Screen(m_pWindow)->GetLastPresented(),
              (std::vector<tagHfcRect>{{35, 25, 45, 35}, {90, 70, 100, 80}}));
    EXPECT_EQ(Screen(m_pWindow)->GetPresentedPixels(), 100 + 100);

    const CHfcBmp& screen = Screen(m_pWindow)->GetScreen();
    EXPECT_EQ(screen.GetPixel(36, 26), 0xFF0000FFu);  // outside the red layer
    const uint32_t mixed = screen.GetPixel(41, 31);   // red over blue, half and half
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(int((mixed >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(int(mixed & 0xFF), 127, 1);
    EXPECT_EQ(screen.GetPixel(95, 75), 0xFF0000FFu);
    EXPECT_EQ(screen.GetPixel(5, 5), 0xFF0000FFu);  // the hidden layer never shows

    // A change inside the top layer reaches the screen only once flushed, and only there.
    top->Paint(0xFF00FF00);
    top->CopyToWindow(false);
    EXPECT_NE(screen.GetPixel(50, 40), 0xFF00FF00u);
    m_pWindow->FlushUpdateRect();
    EXPECT_EQ(screen.GetPixel(50, 40), 0xFF00FF00u);
    EXPECT_EQ(Screen(m_pWindow)->GetLastPresented(), (std::vector<tagHfcRect>{{40, 30, 60, 50}}));

    // Nothing queued: nothing presented.
    const int presents = Screen(m_pWindow)->GetPresentCount();
    m_pWindow->FlushUpdateRect();
    EXPECT_EQ(Screen(m_pWindow)->GetPresentCount(), presents);
}

TEST_F(WindowTest, ComposingAgainNeverBuildsUpTranslucentLayers) {
    MakeWindow(20, 20);
    MakeLayer(0, 0, 20, 20, 0x80FFFFFF);
    m_pWindow->Update(nullptr);
    const uint32_t once = m_pWindow->GetFrame().GetPixel(3, 3);
    m_pWindow->Update(nullptr);
    m_pWindow->SetUpdateMethod(1);
    m_pWindow->AddUpdateRect(nullptr);
    m_pWindow->FlushUpdateRect();
    EXPECT_EQ(m_pWindow->GetFrame().GetPixel(3, 3), once);
    EXPECT_EQ(once >> 24, 0x80u);
}

TEST_F(WindowTest, NothingUnderAnOpaqueLayerIsComposedWhereItCovers) {
    MakeWindow(40, 20);
    ColourLayer* below = MakeLayer(0, 0, 40, 20, 0xFFFF0000);
    ColourLayer* page = MakeLayer(0, 0, 20, 20, 0xFF0000FF);
    MakeLayer(0, 0, 40, 20, 0x00000000);  // a transparent layer on top
    page->SetOpaque(true);
    m_pWindow->Update(nullptr);
    EXPECT_EQ(m_pWindow->GetFrame().GetPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(m_pWindow->GetFrame().GetPixel(30, 5), 0xFFFF0000u);  // beside the page: composed as ever
    // Where the page covers the whole rectangle, what lies below is not even read.
    below->Paint(0xFF00FF00);
    tagHfcRect covered{2, 2, 10, 10};
    m_pWindow->Update(&covered);
    EXPECT_EQ(m_pWindow->GetFrame().GetPixel(5, 5), 0xFF0000FFu);
    page->SetOpaque(false);
    page->Paint(0x800000FF);
    m_pWindow->Update(&covered);
    EXPECT_EQ(m_pWindow->GetFrame().GetPixel(5, 5) & 0xFF00FF00u, 0xFF007F00u);  // green shows through
}

// Zoomed, a page's picture may end inside its last device row and column (drawn partly, as the
// rule leaves them): the frame is opaque wherever opaque layers lie, what lies above them is
// composed over that, and the frame comes out the same however it is composed again, as a whole or
// in parts, within one opaque layer or across two; beside them, translucent pixels never build up.
TEST_F(WindowTest, ZoomedOpaqueLayersLeaveTheFrameOpaqueAndTheSameEachTime) {
    MakeWindow(50, 30);
    ColourLayer* page = MakeLayer(0, 0, 40, 22, 0xFF0000FF);
    ColourLayer* bar = MakeLayer(0, 22, 40, 8, 0xFF00FF00);
    ColourLayer* over = MakeLayer(10, 0, 35, 30, 0x80FF0000);
    page->SetOpaque(true);
    bar->SetOpaque(true);
    for (int32_t quarters : {5, 7, 6, 3}) {
        const tagHfcScale scale{quarters};
        ASSERT_TRUE(m_pWindow->SetDeviceScale(scale));
        page->Paint(0xFF0000FF);
        bar->Paint(0xFF00FF00);
        over->Paint(0x80FF0000);
        // The page's last device row and column drawn a quarter short of whole.
        CHfcBmp* bmp = page->GetOffscreen()->GetBitmap();
        const int width = bmp->GetDeviceWidth(), height = bmp->GetDeviceHeight();
        for (int x = 0; x < width; ++x) bmp->GetRow(height - 1)[x] = 0xBF0000FF;
        for (int y = 0; y < height; ++y) bmp->GetRow(y)[width - 1] = 0xBF0000FF;
        const CHfcBmp& frame = m_pWindow->GetFrame();
        m_pWindow->Update(nullptr);
        const std::vector<uint32_t> whole = TestBmpPixels(frame);
        int translucent = 0;
        for (int y = 0; y < frame.GetDeviceHeight(); ++y)
            for (int x = 0; x < scale.Edge(40); ++x) translucent += (frame.GetPixel(x, y) >> 24) != 0xFF;
        EXPECT_EQ(translucent, 0) << scale.Percent() << " %";
        EXPECT_EQ(frame.GetPixel(scale.Edge(42), 0) >> 24, 0x80u) << scale.Percent() << " %";
        EXPECT_EQ(frame.GetPixel(0, height - 1), 0xFF0000FFu) << scale.Percent() << " %";
        // Above the page, the translucent layer is composed over it at its edge row as elsewhere.
        EXPECT_EQ(frame.GetPixel(scale.Edge(20), height - 1), frame.GetPixel(scale.Edge(20), 0))
            << scale.Percent() << " %";
        for (const tagHfcRect& part : {tagHfcRect{0, 20, 40, 22}, tagHfcRect{5, 0, 40, 22},
                                       tagHfcRect{0, 18, 50, 25}, tagHfcRect{0, 0, 50, 30}}) {
            tagHfcRect again = part;
            m_pWindow->Update(&again);
            EXPECT_TRUE(TestBmpPixels(frame) == whole)
                << scale.Percent() << " % " << part.left << "," << part.top << "," << part.bottom;
        }
    }
}

// Each rectangle is presented with whether the composing knows it opaque: under an opaque page
// (zoomed too, where the page is copied in made opaque) it is, and then every pixel of it is;
// beside or across translucent layers it is not, whatever its pixels.
TEST_F(WindowTest, ARectangleIsPresentedKnownOpaqueOnlyWhereItIs) {
    MakeWindow(50, 30);
    ColourLayer* page = MakeLayer(0, 0, 30, 30, 0xFF0000FF);
    ColourLayer* beside = MakeLayer(30, 0, 20, 30, 0xFFFF0000);   // opaque pixels, not marked so
    ColourLayer* controls = MakeLayer(5, 5, 40, 10, 0x80FFFFFF);  // across both
    page->SetOpaque(true);
    struct Case {
        tagHfcRect rect;
        bool known;
    } const cases[] = {
        {{0, 0, 30, 30}, true},   {{2, 3, 20, 12}, true},  {{25, 0, 35, 30}, false},
        {{30, 0, 50, 30}, false}, {{0, 0, 50, 30}, false},
    };
    for (int32_t quarters : {4, 5, 7}) {
        const tagHfcScale scale{quarters};
        ASSERT_TRUE(m_pWindow->SetDeviceScale(scale));
        page->Paint(0xFF0000FF);
        beside->Paint(0xFFFF0000);
        controls->Paint(0x80FFFFFF);
        // Zoomed, the page's last device row drawn partly, as the rule may leave it.
        CHfcBmp* bmp = page->GetOffscreen()->GetBitmap();
        if (!scale.IsUnit())
            for (int x = 0; x < bmp->GetDeviceWidth(); ++x)
                bmp->GetRow(bmp->GetDeviceHeight() - 1)[x] = 0x400000FF;
        for (const Case& c : cases) {
            Screen(m_pWindow)->ResetPresentCounts();
            m_pWindow->Update(const_cast<tagHfcRect*>(&c.rect));
            ASSERT_EQ(Screen(m_pWindow)->GetLastPresentedOpaque(), std::vector<bool>{c.known})
                << scale.Percent() << " % " << testing::PrintToString(c.rect);
            const tagHfcRect shown = Screen(m_pWindow)->GetLastPresented()[0];
            int translucent = 0;
            for (int y = shown.top; y < shown.bottom; ++y)
                for (int x = shown.left; x < shown.right; ++x)
                    translucent += (Screen(m_pWindow)->GetScreen().GetPixel(x, y) >> 24) != 0xFF;
            if (c.known) {
                EXPECT_EQ(translucent, 0) << scale.Percent() << " %";
            }
        }
    }
    // Queued rectangles are presented together, each with its own answer.
    m_pWindow->SetUpdateMethod(1);
    Screen(m_pWindow)->ResetPresentCounts();
    for (int i : {1, 3, 2}) m_pWindow->AddUpdateRect(&cases[i].rect);
    m_pWindow->FlushUpdateRect();
    EXPECT_EQ(Screen(m_pWindow)->GetLastPresentedOpaque(), (std::vector<bool>{true, false, false}));
}

// Layers of every kind of pixel, in stacks as the screens make them, composed into rectangles of
// odd sizes and places: every pixel of the frame is what the plain per-pixel blend gives, laid
// layer over layer on the cleared rectangle.
enum PixelKind { kOpaque, kTransparent, kTranslucent, kMixed, kControls };

// Pixels of one kind, random colours; mixed: runs of opaque, transparent and translucent pixels, a
// row's runs shifted; controls: translucent blocks with transparent gaps between them.
void PaintKind(CHfcWindowLayer* layer, PixelKind kind, std::mt19937& random) {
    CHfcBmp* bmp = layer->GetOffscreen()->GetBitmap();
    bmp->LockPixels();
    for (int y = 0; y < bmp->GetHeight(); ++y)
        for (int x = 0; x < bmp->GetWidth(); ++x) {
            const int run = kind == kMixed      ? (x / 11 + y) % 3
                            : kind == kControls ? ((x % 13) < 9 && (y % 7) < 4 ? kTranslucent : kTransparent)
                                                : int(kind);
            const uint32_t alpha = run == kOpaque        ? 255
                                   : run == kTransparent ? 0
                                                         : uint32_t(1 + random() % 254);
            bmp->GetRow(y)[x] = alpha << 24 | (random() & 0xFFFFFF);
        }
    bmp->UnlockPixels();
}

// The plain per-pixel blend of the layer placed at place over a frame of the width, inside rect.
void BlendPlainly(std::vector<uint32_t>* frame, int width, CHfcWindowLayer* layer, const tagHfcRect& place,
                  const tagHfcRect& rect) {
    CHfcBmp* bmp = layer->GetOffscreen()->GetBitmap();
    const int left = std::max(rect.left, place.left), right = std::min(rect.right, place.right);
    for (int y = std::max(rect.top, place.top); y < std::min(rect.bottom, place.bottom); ++y)
        if (right > left)
            HfcGetBlitKernels(kHfcBlitPlain)
                ->pOver(&(*frame)[size_t(y) * size_t(width) + size_t(left)],
                        bmp->GetRow(y - place.top) + (left - place.left), right - left, 1.0f);
}

TEST_F(WindowTest, EveryKindOfLayerComposesAsThePlainBlendGivesIt) {
    using Kind = PixelKind;
    std::mt19937 random(41);
    const auto paint = [&random](CHfcWindowLayer* layer, Kind kind) { PaintKind(layer, kind, random); };
    struct Placed {
        Kind kind;
        tagHfcRect place;
        bool markedOpaque;
    };
    const std::vector<std::vector<Placed>> stacks = {
        // A page under two layers of controls, as the main window is made.
        {{kOpaque, {0, 0, 61, 23}, true},
         {kMixed, {0, 0, 61, 23}, false},
         {kTranslucent, {0, 0, 61, 23}, false}},
        // Over nothing: translucent layers on the cleared frame, placed partly outside it.
        {{kTranslucent, {-3, 2, 40, 30}, false}, {kMixed, {5, -4, 66, 20}, false}},
        {{kTransparent, {0, 0, 61, 23}, false},
         {kMixed, {1, 1, 58, 22}, false},
         {kOpaque, {20, 3, 33, 9}, false}},
        {{kMixed, {0, 0, 61, 23}, false},
         {kTransparent, {7, 0, 61, 23}, false},
         {kMixed, {-9, 3, 50, 23}, false}},
    };
    const tagHfcRect rects[] = {
        {0, 0, 61, 23}, {3, 1, 40, 22}, {0, 0, 1, 1}, {17, 5, 26, 6}, {52, 10, 61, 23}};
    for (size_t s = 0; s < stacks.size(); ++s) {
        MakeWindow(61, 23);
        std::vector<ColourLayer*> layers;
        for (const Placed& p : stacks[s]) {
            layers.push_back(MakeLayer(p.place.left, p.place.top, p.place.right - p.place.left,
                                       p.place.bottom - p.place.top, 0));
            paint(layers.back(), p.kind);
            layers.back()->SetOpaque(p.markedOpaque);
        }
        for (const tagHfcRect& rect : rects) {
            m_pWindow->Update(const_cast<tagHfcRect*>(&rect));
            std::vector<uint32_t> expected(size_t(61) * 23, 0);
            for (size_t i = 0; i < layers.size(); ++i) {
                BlendPlainly(&expected, 61, layers[i], stacks[s][i].place, rect);
            }
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    ASSERT_EQ(m_pWindow->GetFrame().GetPixel(x, y), expected[size_t(y) * 61 + size_t(x)])
                        << "stack " << s << " at " << x << "," << y << " in " << testing::PrintToString(rect);
        }
        for (auto& layer : m_aLayers) layer.reset();
        m_aLayers.clear();
        m_pWindow->Destroy();
        m_pWindow = nullptr;
    }
}

// The main window's stack (an opaque background, two opaque pages, two layers of translucent
// controls with gaps), with a hidden layer among them, a page marked opaque that is not, and a
// layer placed off the window: the window composes covering neighbours in one pass and straight
// into the screen, and every pixel is what the plain blend gives laid layer over layer, from the
// topmost layer marked opaque over what the frame held (from the cleared frame without one).
TEST_F(WindowTest, TheMainWindowsStackComposesAsThePlainBlendGivesIt) {
    struct Placed {
        PixelKind kind;
        tagHfcRect place;
        bool markedOpaque;
        bool shown;
    };
    const tagHfcRect all{0, 0, 61, 23};
    const std::vector<std::vector<Placed>> stacks = {
        {{kOpaque, all, true, true},
         {kOpaque, all, true, true},
         {kOpaque, all, true, true},
         {kControls, all, false, true},
         {kControls, all, false, true}},
        // The topmost page is marked opaque but is not: what the frame held shows through it.
        {{kOpaque, all, true, true},
         {kMixed, all, true, true},
         {kControls, all, false, true},
         {kTranslucent, all, false, true}},
        {{kOpaque, all, true, true},
         {kControls, all, false, true},
         {kOpaque, all, true, false},
         {kTranslucent, all, false, true},
         {kMixed, {4, -2, 50, 30}, false, true},
         {kControls, all, false, true}},
        // Nothing opaque: on the cleared frame.
        {{kTranslucent, all, false, true},
         {kMixed, all, false, true},
         {kControls, {-5, 0, 61, 23}, false, true}},
    };
    const tagHfcRect rects[] = {all, {3, 1, 40, 22}, {0, 0, 1, 1}, {52, 10, 61, 23}};
    std::mt19937 random(43);
    for (size_t s = 0; s < stacks.size(); ++s) {
        MakeWindow(61, 23);
        std::vector<ColourLayer*> layers;
        int cover = -1;
        for (const Placed& p : stacks[s]) {
            layers.push_back(MakeLayer(p.place.left, p.place.top, p.place.right - p.place.left,
                                       p.place.bottom - p.place.top, 0, p.shown));
            PaintKind(layers.back(), p.kind, random);
            layers.back()->SetOpaque(p.markedOpaque);
            if (p.markedOpaque && p.shown) cover = int(layers.size()) - 1;
        }
        // What the frame holds before: another picture of the same stack.
        m_pWindow->Update(nullptr);
        for (size_t i = 0; i < layers.size(); ++i) PaintKind(layers[i], stacks[s][i].kind, random);
        for (const tagHfcRect& rect : rects) {
            std::vector<uint32_t> expected(size_t(61) * 23, 0);
            if (cover >= 0)
                for (int y = 0; y < 23; ++y)
                    for (int x = 0; x < 61; ++x)
                        expected[size_t(y) * 61 + size_t(x)] = m_pWindow->GetFrame().GetPixel(x, y);
            Screen(m_pWindow)->ResetPresentCounts();
            m_pWindow->Update(const_cast<tagHfcRect*>(&rect));
            EXPECT_EQ(Screen(m_pWindow)->GetLastPresented(), (std::vector<tagHfcRect>{rect}));
            for (size_t i = size_t(std::max(cover, 0)); i < layers.size(); ++i) {
                if (!stacks[s][i].shown) continue;
                BlendPlainly(&expected, 61, layers[i], stacks[s][i].place, rect);
            }
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x) {
                    ASSERT_EQ(m_pWindow->GetFrame().GetPixel(x, y), expected[size_t(y) * 61 + size_t(x)])
                        << "stack " << s << " at " << x << "," << y << " in " << testing::PrintToString(rect);
                    ASSERT_EQ(Screen(m_pWindow)->GetScreen().GetPixel(x, y),
                              expected[size_t(y) * 61 + size_t(x)]);
                }
        }
        for (auto& layer : m_aLayers) layer.reset();
        m_aLayers.clear();
        m_pWindow->Destroy();
        m_pWindow = nullptr;
    }
}

TEST_F(WindowTest, ShowingPaintsTheWholeWindow) {
    MakeWindow(30, 20);
    MakeLayer(0, 0, 30, 20, 0xFF123456);
    Screen(m_pWindow)->ResetPresentCounts();
    m_pWindow->Show();
    EXPECT_EQ(Screen(m_pWindow)->GetLastPresented(), (std::vector<tagHfcRect>{{0, 0, 30, 20}}));
    EXPECT_EQ(Screen(m_pWindow)->GetScreen().GetPixel(29, 19), 0xFF123456u);
}

TEST_F(WindowTest, AFailedOnCreateLeavesTheObjectToItsCreator) {
    bool deleted = false;
    auto* window = new TestWindow(&deleted);
    window->m_bCreateAnswer = false;
    EXPECT_FALSE(window->Create("No", 0, 0, 50, 50, 1, nullptr, nullptr, nullptr));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(window->m_aHooks, (std::vector<std::string>{"create", "destroy"}));
    EXPECT_FALSE(window->IsCreated());
    EXPECT_TRUE(m_pScreen->GetWindows().empty());
    // The creator may try again, or delete it.
    window->m_bCreateAnswer = true;
    EXPECT_TRUE(window->Create("Yes", 0, 0, 50, 50, 1, nullptr, nullptr, nullptr));
    window->Destroy();
    EXPECT_TRUE(deleted);
}

TEST_F(WindowTest, CloseIsVetoedByOnCloseOtherwiseTheWindowIsDeleted) {
    MakeWindow();
    std::vector<std::string> after;
    m_pWindow->m_pHooksOut = &after;
    m_pWindow->m_bCloseAnswer = false;
    Screen(m_pWindow)->PressCloseBox();
    EXPECT_FALSE(m_bDeleted);
    EXPECT_TRUE(m_pWindow->IsCreated());

    // The menu bar's close command, which the application leaves to the window, is the close box.
    const uint64_t handle = m_pWindow->GetEventTargetHandle();
    const tagHfcEvent close = HfcMakeEvent(HfcFourCC("cmds"), 1, handle, HfcFourCC("clos"));
    EXPECT_TRUE(CHfcEventTarget::Dispatch(close));
    EXPECT_FALSE(m_bDeleted);
    EXPECT_FALSE(CHfcEventTarget::Dispatch(HfcMakeEvent(HfcFourCC("cmds"), 1, handle, HfcFourCC("quit"))));

    m_pWindow->m_bCloseAnswer = true;
    EXPECT_TRUE(CHfcEventTarget::Dispatch(close));
    EXPECT_TRUE(m_bDeleted);
    EXPECT_EQ(after, (std::vector<std::string>{"post-destroy"}));
    m_pWindow = nullptr;
}

TEST_F(WindowTest, AWindowDestroyedInsideItsOwnEventIsDeletedAfterTheEvent) {
    MakeWindow();
    m_pWindow->Show();
    m_pWindow->Activate();
    // A layer whose press handler destroys the window and then still uses the window.
    class Closer : public ColourLayer {
    public:
        bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) override {
            CHfcWindow* window = GetParentWindow();
            window->Destroy();
            m_bStillThere = *m_pDeleted == false;
            return true;
        }
        bool* m_pDeleted = nullptr;
        bool m_bStillThere = false;
    };
    Closer closer;
    closer.m_pDeleted = &m_bDeleted;
    ASSERT_TRUE(closer.Make(m_pWindow, 0, 0, 100, 80, 0xFF000000));
    closer.Show(false);
    m_pScreen->Click(Screen(m_pWindow), 5, 5);
    EXPECT_TRUE(closer.m_bStillThere);
    EXPECT_TRUE(m_bDeleted);
    EXPECT_EQ(closer.GetParentWindow(), nullptr);
    m_pWindow = nullptr;
}

TEST_F(WindowTest, TitlesAreCutToTheLimitAndToTheCallersBuffer) {
    MakeWindow();
    const std::string longTitle(300, 'x');
    m_pWindow->SetTitle(longTitle.c_str());
    EXPECT_EQ(Screen(m_pWindow)->GetTitle(), std::string(255, 'x'));
    char small[8];
    std::memset(small, '#', sizeof small);
    EXPECT_TRUE(m_pWindow->GetTitle(small, 4));
    EXPECT_STREQ(small, "xxx");
    EXPECT_EQ(small[4], '#');  // nothing written past the size given
    EXPECT_FALSE(m_pWindow->GetTitle(nullptr, 4));
    m_pWindow->SetModified(true);
    EXPECT_TRUE(m_pWindow->IsModified());
    EXPECT_TRUE(Screen(m_pWindow)->IsModified());
}

TEST_F(WindowTest, TheTimerFiresAtOnceThenEveryPeriodUntilKilled) {
    MakeWindow();
    EXPECT_TRUE(m_pWindow->SetTimer(30));
    EXPECT_TRUE(m_pWindow->SetTimer(10));  // one exists already
    EXPECT_EQ(m_pWindow->m_iTicks, 0);     // never inside the call
    Advance(0);
    EXPECT_EQ(m_pWindow->m_iTicks, 1);
    Advance(90);
    EXPECT_EQ(m_pWindow->m_iTicks, 4);
    m_pWindow->KillTimer();
    Advance(90);
    EXPECT_EQ(m_pWindow->m_iTicks, 4);
    // A destroyed window's timer goes with it.
    m_pWindow->SetTimer(30);
    const size_t timers = m_pLoop->GetTimerCount();
    m_pWindow->Destroy();
    m_pWindow = nullptr;
    EXPECT_EQ(m_pLoop->GetTimerCount(), timers - 1);
    Advance(90);
}

TEST_F(WindowTest, ActivationMovesAndPositionReachTheHooks) {
    MakeWindow();
    m_pWindow->Show();
    auto* second = new TestWindow;
    ASSERT_TRUE(second->Create("Second", 200, 0, 50, 50, 1, nullptr, nullptr, nullptr));
    second->Show();
    m_pWindow->Activate();
    EXPECT_TRUE(m_pWindow->IsPlatformWindowActive());
    m_pScreen->ActivateWindow(Screen(second));
    EXPECT_FALSE(m_pWindow->IsPlatformWindowActive());
    EXPECT_EQ(m_pWindow->m_aHooks, (std::vector<std::string>{"create", "activated", "deactivated"}));
    EXPECT_EQ(m_pWindow->FindChildWindow("Second"), second);
    EXPECT_EQ(m_pWindow->FindChildWindow("Nobody"), nullptr);

    Screen(m_pWindow)->MoveTo(40, 60);
    EXPECT_EQ(m_pWindow->m_aHooks.back(), "moved 40,60");
    tagHfcPoint point{45, 70};
    m_pWindow->GlobalToLocal(&point);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 10);
    tagHfcRect rect;
    m_pWindow->GetWindowRect(&rect);
    EXPECT_EQ(rect, (tagHfcRect{40, 60, 140, 140}));
    second->Destroy();
}

TEST_F(WindowTest, AttributesKeepTheKnownBitsAndAddTheStandardHandler) {
    CHfcWindow window;
    EXPECT_EQ(window.MacAttrToWindowAttributes(9), 9u | 0x2000000u);
    EXPECT_EQ(window.MacAttrToWindowAttributes(0x80000040u), 0x2000000u);
    EXPECT_EQ(window.MacAttrToWindowAttributes(0xFFFFFFFFu), 0x1F27003Fu);
    // Without a system window every operation answers false or does nothing.
    EXPECT_FALSE(window.Show());
    EXPECT_FALSE(window.SetTimer(10));
    EXPECT_EQ(window.GetWidth(), 0);
    window.Update(nullptr);
    window.FlushUpdateRect();
}

}  // namespace
