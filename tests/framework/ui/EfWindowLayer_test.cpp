// The framework layer and container: batch creation, look-up by name, hover and drag tracking,
// refresh and idle, child layers.
#include "framework/ui/EfWindowLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/controls/EfControl.h"
#include "framework/ui/EfContainerLayer.h"
#include "framework/ui/EfWindow.h"
#include "tests/support/HeadlessFrameworkWindows.h"

namespace {

using Events = std::vector<std::string>;

// A description record of the test's control kind.
struct tagTestParam {
    int32_t iX, iY, iWidth, iHeight;
    // Null asks the batch to fill in the layer's own background.
    CHfcBmp* pBackground;
    // Makes Create fail on purpose, to test how a batch deals with a bad row.
    bool bFail;
};

// A button-like framework control: it reports moves and presses to its listener, holds the mouse
// while pressed and reports the press as a value.
class TestButton : public CHfcControl, public CEfControl {
public:
    // Counts living buttons, so a test can tell whether a control was really deleted and not
    // merely dropped from a list.
    static int sm_iAlive;
    TestButton() { ++sm_iAlive; }
    ~TestButton() override { --sm_iAlive; }
    // Keeps a copy of the record it is given, so a test can see what the batch passed on, such as
    // a background it filled in. The type goes into m_iUserValue, from where GetControlType
    // answers it.
    bool Create(const tagTestParam* param, int id, int type, tagEfControlInformation* info) {
        SetHfcControl(this);
        SetInformation(info);
        m_mParam = *param;
        // A failing row stops here, after the mix-in is set up but before the platform control is
        // created.
        if (param->bFail) return false;
        CHfcControl::Create(param->iX, param->iY, param->iWidth, param->iHeight, id);
        m_iUserValue = type;
        m_bEnabled = true;
        return true;
    }
    int GetControlType() override { return m_iUserValue; }
    bool OnHfcMouseMove(CHfcMouse*, int x, int y, int m) override {
        if (m_pListener) m_pListener->OnHfcCtrlMouseMove(this, x, y, m);
        return true;
    }
    bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int m) override {
        // The listener hears the press first and may take it; then the mouse is not captured and
        // no value change is reported.
        if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, m)) return true;
        SetMouseCapture();
        m_bPressed = true;
        // The value 1 is what ends up as OnButtonPressed in the layer, and so as a "pressed" entry
        // in the log.
        if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, 1);
        return true;
    }
    bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int m) override {
        // Counted so that the drag test can tell a release made by the layer from the real one,
        // which comes later.
        ++m_iReleases;
        m_bPressed = false;
        ReleaseMouseCapture();
        if (m_pListener) m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, m);
        return true;
    }
    void Draw(CHfcDrawContext* dc) override {
        ++m_iDraws;
        CHfcControl::Draw(dc);
    }
    tagTestParam m_mParam{};
    bool m_bPressed = false;
    int m_iReleases = 0;
    int m_iDraws = 0;
};
int TestButton::sm_iAlive = 0;

// Writes the hover, press and drag callbacks of the layer into a log shared with the test, so that
// their order can be compared as a list of strings.
class TestLayer : public CEfWindowLayer {
public:
    explicit TestLayer(Events* log) : m_pLog(log) {}
    bool OnControlMouseCursorEnter(CEfControl* c) override { return Note("enter", c); }
    bool OnControlMouseCursorExit(CEfControl* c) override { return Note("exit", c); }
    void OnButtonPressed(CEfControl* c) override { Note("pressed", c); }
    bool OnControlTrackDrag(CEfControl* c, int x, int y) override {
        // Read inside the callback, because the layer clears the pressed index once the drag is
        // over.
        m_iPressedDuringDrag = GetPressedControlIndex();
        Note("drag " + std::to_string(x) + "," + std::to_string(y), c);
        return m_bStartDrags;
    }
    void OnIdle(int elapsed) override {
        ++m_iIdles;
        CEfWindowLayer::OnIdle(elapsed);
    }
    bool MakeButtons(const tagTestParam* rows, const tagEfControlInformation* infos, int count, int& nextId) {
        // The id counter is passed by reference and moves on with each row created; the final 1
        // arrives as the type in TestButton::Create.
        return CreateControls<TestButton>(rows, infos, count, nextId, nullptr, 1);
    }
    bool Note(const std::string& what, CEfControl* c) {
        // An entry reads like "enter left", with "-" in place of the name when there is no
        // control.
        m_pLog->push_back(what + " " + (c ? std::string(c->GetControlName()) : "-"));
        // False lets the enter and exit callbacks decline the event after logging it.
        return false;
    }
    Events* m_pLog;
    bool m_bStartDrags = true;
    // Starts at -2 because -1 already means that no control is pressed; a drag that never ran can
    // thus be told apart.
    int m_iPressedDuringDrag = -2;
    int m_iIdles = 0;
};

tagEfControlInformation Info(const char* name) {
    tagEfControlInformation info = CEfControl::sm_mInitInformation;
    // Copies at most one character less than the array holds, so the last byte stays as it is in
    // the default record.
    std::strncpy(info.m_szName, name, sizeof info.m_szName - 1);
    return info;
}

class EfLayerTest : public HeadlessFrameworkWindowsTest {
protected:
    void SetUp() override {
        HeadlessFrameworkWindowsTest::SetUp();
        m_pWindow = new CEfWindow;
        ASSERT_TRUE(m_pWindow->Create("Layers", 0, 0, 200, 100, 1, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        ASSERT_TRUE(m_mLayer.Create(0, 0, 200, 100, m_pWindow));
        ASSERT_TRUE(m_pWindow->EfAddLayer(&m_mLayer, false));
        // The argument does not mean hidden: the layer is shown by this call and the tests click
        // on it afterwards.
        m_mLayer.Show(false);
    }
    void TearDown() override {
        m_pWindow->PreDestroy();
        // The layer is a member and outlives TearDown, so it must be destroyed here for its
        // buttons to be gone when they are counted below.
        m_mLayer.Destroy();
        m_pWindow->Destroy();
        HeadlessFrameworkWindowsTest::TearDown();
        EXPECT_EQ(TestButton::sm_iAlive, 0);
    }
    // Two buttons side by side, "left" at 10..40 and "right" at 40..70.
    void MakeTwo() {
        const tagTestParam rows[2] = {{10, 10, 30, 30, nullptr, false}, {40, 10, 30, 30, nullptr, false}};
        const tagEfControlInformation infos[2] = {Info("left"), Info("right")};
        int next = 0;
        ASSERT_TRUE(m_mLayer.MakeButtons(rows, infos, 2, next));
        // One id is used per row, so the counter goes from 0 to 2.
        ASSERT_EQ(next, 2);
    }
    TestButton* Button(const char* name) {
        // Gives null for an unknown name, since the cast passes a null pointer through.
        return dynamic_cast<TestButton*>(m_mLayer.EfGetControlByName(name));
    }
    CHfcHeadlessWindow* Win() { return Screen(m_pWindow); }

    CEfWindow* m_pWindow = nullptr;
    Events m_aLog;
    TestLayer m_mLayer{&m_aLog};
};

TEST_F(EfLayerTest, ABatchCreatesRegistersListensAndShowsEachRowAndStopsAtAFailure) {
    const tagTestParam rows[3] = {
        {0, 0, 10, 10, nullptr, false}, {10, 0, 10, 10, nullptr, false}, {20, 0, 10, 10, nullptr, true}};
    const tagEfControlInformation infos[3] = {Info("one"), Info("two"), Info("three")};
    // Counting starts at 5: the two good rows take ids 5 and 6, and the third fails when the
    // counter stands at 7.
    int next = 5;
    CHfcBmp background;
    background.Create(4, 4);
    // Must be set before the batch runs, because the rows carry no background and take the layer's
    // as they are created.
    m_mLayer.SetBackground(&background);
    EXPECT_FALSE(m_mLayer.MakeButtons(rows, infos, 3, next));
    EXPECT_EQ(next, 7);  // stays at the failed row's id
    ASSERT_EQ(m_mLayer.EfGetControlCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* button = dynamic_cast<TestButton*>(m_mLayer.EfGetControl(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetId(), 5 + i);
        EXPECT_EQ(button->GetControlType(), 1);
        EXPECT_TRUE(button->IsVisible());
        EXPECT_TRUE(button->GetFocusOnPress());
        // Two listeners form a chain: the platform control reports to the button itself, and its
        // mix-in passes the event on to the layer.
        EXPECT_EQ(button->GetListener(), static_cast<CHfcControlListener*>(button));
        EXPECT_EQ(button->EfGetListener(), static_cast<CHfcControlListener*>(&m_mLayer));
        EXPECT_EQ(button->m_mParam.pBackground, &background);  // the layer's, when none is given
        EXPECT_TRUE(button->HasControlInformation());
    }
    EXPECT_EQ(m_mLayer.EfGetControlByName("two"), m_mLayer.EfGetControl(1));
    EXPECT_EQ(m_mLayer.EfGetControlByName("three"), nullptr);
    EXPECT_EQ(TestButton::sm_iAlive, 2);  // the failed one was discarded

    // Without information: the default description.
    int more = 0;
    // The same rows with a count of 1, so the failing third row is not reached. The control still
    // answers a default record, but says it was given none, and its empty name matches nothing.
    EXPECT_TRUE(m_mLayer.MakeButtons(rows, nullptr, 1, more));
    CEfControl* plain = m_mLayer.EfGetControl(2);
    EXPECT_FALSE(plain->HasControlInformation());
    EXPECT_EQ(plain->GetControlInformation()->m_iKind, -1);
    EXPECT_FALSE(plain->IsName(""));
}

TEST_F(EfLayerTest, NamesKeepNamingTheirControlsAsControlsGo) {
    const tagTestParam rows[3] = {
        {0, 0, 5, 5, nullptr, false}, {5, 0, 5, 5, nullptr, false}, {10, 0, 5, 5, nullptr, false}};
    // Two rows share a name on purpose; a look-up finds the one created first.
    const tagEfControlInformation infos[3] = {Info("same"), Info("same"), Info("later")};
    int next = 0;
    ASSERT_TRUE(m_mLayer.MakeButtons(rows, infos, 3, next));
    CEfControl* first = m_mLayer.EfGetControl(0);
    CEfControl* second = m_mLayer.EfGetControl(1);
    CEfControl* later = m_mLayer.EfGetControl(2);
    EXPECT_EQ(m_mLayer.EfGetControlByName("same"), first);
    // The second of a name goes: the name still names the first.
    EXPECT_TRUE(m_mLayer.EfRemoveControl(second, false));
    EXPECT_EQ(m_mLayer.EfGetControlByName("same"), first);
    EXPECT_EQ(m_mLayer.EfGetControlByName("later"), later);
    // A removed control belongs to the caller again, who destroys the platform side and then
    // releases the object. Without this the count of living buttons in TearDown would not reach 0.
    second->GetHfcControl()->Destroy();
    second->Release();
    EXPECT_TRUE(m_mLayer.EfRemoveControl(first, false));
    // The last holder of the name is gone, so the look-up finds nothing. The remaining control has
    // moved from index 2 to 0, and its name must have followed it.
    EXPECT_EQ(m_mLayer.EfGetControlByName("same"), nullptr);
    EXPECT_EQ(m_mLayer.EfGetControlByName("later"), later);
    EXPECT_EQ(m_mLayer.EfGetControl(0), later);
    first->GetHfcControl()->Destroy();
    first->Release();
    EXPECT_EQ(m_mLayer.EfGetControlByName(nullptr), nullptr);
}

TEST_F(EfLayerTest, HoverEntersTheNewControlAndLeavesOnlyOverTheBackground) {
    MakeTwo();
    // The left button covers x from 10 to 40 and the right one from 40 to 70, so 15 and 20 fall on
    // the left and 45 on the right.
    m_pScreen->MoveInWindow(Win(), 15, 15);
    m_pScreen->MoveInWindow(Win(), 20, 15);  // the same control: nothing new
    m_pScreen->MoveInWindow(Win(), 45, 15);
    EXPECT_EQ(m_aLog, (Events{"enter left", "enter right"}));
    EXPECT_TRUE(Button("right")->IsMouseInside());
    EXPECT_TRUE(Button("left")->IsMouseInside());  // no exit when moving straight to the neighbour
    // This point lies outside both buttons. Only the control hovered last gets an exit, so the log
    // gains "exit right" and nothing for the left one.
    m_pScreen->MoveInWindow(Win(), 150, 80);
    EXPECT_EQ(m_aLog, (Events{"enter left", "enter right", "exit right"}));
    EXPECT_FALSE(Button("right")->IsMouseInside());
    EXPECT_EQ(m_mLayer.GetHoveredControlIndex(), -1);
}

TEST_F(EfLayerTest, APressBecomesADragAfterSixPixelsAndTheButtonDropsItsPress) {
    MakeTwo();
    TestButton* left = Button("left");
    m_pScreen->MoveInWindow(Win(), 15, 15);
    m_pScreen->PressButton(1);
    ASSERT_TRUE(left->m_bPressed);
    m_pScreen->MoveInWindow(Win(), 18, 17);  // 3 right and 2 down: 5
    EXPECT_EQ(m_aLog, (Events{"enter left", "pressed left"}));
    // The distance is the sum of both directions, measured from the press at (15, 15): 4 right and
    // 2 down make 6, which is enough.
    m_pScreen->MoveInWindow(Win(), 19, 17);  // 6
    // The drag reports where the press was, in the button's own coordinates: 15 less the button's
    // origin of 10 gives 5. The current pointer position would have read 9,7.
    EXPECT_EQ(m_aLog, (Events{"enter left", "pressed left", "drag 5,5 left"}));
    EXPECT_EQ(m_mLayer.m_iPressedDuringDrag, 0);  // still set while the drag ran
    EXPECT_EQ(m_mLayer.GetPressedControlIndex(), -1);
    EXPECT_FALSE(left->m_bPressed);
    // The mouse button is still held, so this release came from the layer: it runs the button's
    // own release handler, which also gives up the capture checked below.
    EXPECT_EQ(left->m_iReleases, 1);
    EXPECT_EQ(CHfcMouse::GetInstance()->GetCapture(), nullptr);
    // Much further than six pixels from the press and still on the same button, yet no second drag
    // is reported.
    m_pScreen->MoveInWindow(Win(), 30, 30);
    EXPECT_EQ(m_aLog.size(), 3u);  // one drag per press
    m_pScreen->ReleaseButton(1);
}

TEST_F(EfLayerTest, APressOnANeverHoveredControlStartsNoDragAndAClickIsAPress) {
    MakeTwo();
    // Straight onto the button with the press: the layer hears the press before any move report.
    m_pScreen->MovePointer(15, 15);
    m_mLayer.OnHfcMouseMove(nullptr, 0, 0, 0);  // nothing hovered
    // The listener method is called directly, since a press sent through the screen could report a
    // move first. With nothing hovered the layer notes no pressed control, and so has nothing to
    // drag.
    m_mLayer.OnHfcCtrlMouseLButtonDown(Button("left"), 5, 5, 0);
    EXPECT_EQ(m_mLayer.GetPressedControlIndex(), -1);

    m_pScreen->Click(Win(), 50, 20);
    EXPECT_EQ(m_aLog.back(), "pressed right");
}

TEST_F(EfLayerTest, RefreshDrawsTheBackgroundAtTheNextIdleOrAtOnce) {
    MakeTwo();
    CHfcBmp background;
    background.Create(200, 100);
    background.LockPixels();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) background.GetRow(y)[x] = 0xFF336699;
    background.UnlockPixels();
    m_mLayer.SetBackground(&background);
    // Lets the drawing already pending take place before the button's draws are counted.
    Advance(0);
    Advance(30);
    const CHfcBmp* bitmap = m_mLayer.GetOffscreen()->GetBitmap();
    TestButton* left = Button("left");
    const int draws = left->m_iDraws;

    m_mLayer.Refresh(false);
    // A deferred refresh clears the bitmap at once but leaves the background for later. The pixel
    // at (100, 50) is right of both buttons, so it shows the background alone.
    EXPECT_EQ(bitmap->GetPixel(100, 50), 0u);
    EXPECT_TRUE(m_mLayer.IsRefreshPending());
    Advance(30);  // the next tick draws it and shows it
    EXPECT_EQ(bitmap->GetPixel(100, 50), 0xFF336699u);
    EXPECT_EQ(Win()->GetScreen().GetPixel(100, 50), 0xFF336699u);

    // Wiped first, so that the colour found below can only come from the immediate refresh.
    m_mLayer.GetOffscreen()->ClearRect(0, 0, 200, 100);
    // The idle call draws only what is dirty, so the button is marked to make that call visible in
    // its draw count.
    left->SetDirty(true);
    m_mLayer.Refresh(true);
    EXPECT_EQ(bitmap->GetPixel(100, 50), 0xFF336699u);
    // Counted from before the deferred refresh as well, so that one did not redraw the button,
    // which was not dirty then.
    EXPECT_EQ(left->m_iDraws, draws + 1);  // every control idles at once
    EXPECT_FALSE(m_mLayer.IsRefreshPending());
}

TEST_F(EfLayerTest, AContainersChildIsIdledTwicePerTickAndOnlyHeldChildrenLeave) {
    CEfContainerLayer container;
    ASSERT_TRUE(container.Create(0, 0, 200, 100, m_pWindow));
    // The qualified call asks the base layer, whose bitmap is a token one, while the container's
    // own GetWidth answers the size given to Create.
    EXPECT_EQ(container.CHfcWindowLayer::GetWidth(), 1);  // a one-pixel bitmap
    EXPECT_EQ(container.GetWidth(), 200);
    ASSERT_TRUE(m_pWindow->EfAddLayer(&container, false));
    Events log;
    TestLayer child(&log), stranger(&log);
    ASSERT_TRUE(child.Create(0, 0, 50, 50, m_pWindow));
    // Adding to the container also puts the child into the window's layers, as the index below
    // shows.
    ASSERT_TRUE(container.EfAddLayer(&child, false));
    EXPECT_EQ(child.EfGetContainerLayer(), &container);
    EXPECT_GE(m_pWindow->EfGetLayerIndex(&child), 0);
    Advance(0);
    const int before = child.m_iIdles;
    Advance(30);
    // The child is held both by the window and by the container, and a single tick gives it two
    // idle calls.
    EXPECT_EQ(child.m_iIdles - before, 2);

    // A layer that was never added, and null, are both refused.
    EXPECT_FALSE(container.EfRemoveLayer(&stranger, false));
    EXPECT_FALSE(container.EfRemoveLayer(nullptr, false));

    // The container leaving its window takes its children along and brings them back.
    EXPECT_TRUE(m_pWindow->EfRemoveLayer(&container, false));
    // Though gone from the window, the child stays in the container's own list, which is how it
    // can return with it.
    EXPECT_EQ(m_pWindow->EfGetLayerIndex(&child), -1);
    EXPECT_TRUE(m_pWindow->EfAddLayer(&container, false));
    EXPECT_GE(m_pWindow->EfGetLayerIndex(&child), 0);
    EXPECT_EQ(container.GetChildren(), (std::vector<CEfWindowLayer*>{&child}));

    // Mouse events fall through the container, whose own handlers decline.
    container.Show(false);
    child.Show(false);
    m_pWindow->OrderLayer(&container, 0, false);
    MakeTwo();
    // The point (50, 20) is inside the container but just outside the child, which is 50 wide, so
    // the container is the one that has to let the click through.
    m_pScreen->Click(Win(), 50, 20);
    EXPECT_EQ(m_aLog.back(), "pressed right");

    EXPECT_TRUE(container.EfRemoveLayer(&child, false));
    EXPECT_EQ(child.EfGetContainerLayer(), nullptr);
    // Container and child are locals, so both must have left the window before the test returns
    // and TearDown goes on using it.
    m_pWindow->EfRemoveLayer(&container, false);
    child.Destroy();
    container.Destroy();
}

TEST_F(EfLayerTest, DestroyingTheLayerReleasesItsControls) {
    MakeTwo();
    EXPECT_EQ(TestButton::sm_iAlive, 2);
    // TearDown destroys this layer once more, so a second Destroy has to be harmless.
    EXPECT_TRUE(m_mLayer.Destroy());
    EXPECT_EQ(TestButton::sm_iAlive, 0);
    EXPECT_EQ(m_mLayer.EfGetControlCount(), 0);
    // A layer deleted while still created lets go of its controls too.
    auto* layer = new TestLayer(&m_aLog);
    ASSERT_TRUE(layer->Create(0, 0, 50, 50, m_pWindow));
    const tagTestParam rows[1] = {{0, 0, 5, 5, nullptr, false}};
    int next = 0;
    ASSERT_TRUE(layer->MakeButtons(rows, nullptr, 1, next));
    EXPECT_EQ(TestButton::sm_iAlive, 1);
    // Deleted without Destroy and without ever having been added to the window, so the destructor
    // alone has to release the button.
    delete layer;
    EXPECT_EQ(TestButton::sm_iAlive, 0);
}

// The mix-in on its own.
TEST(EfControl, NamesInformationAndValuesWithoutAPlatformControl) {
    // Makes SetInformation callable from the test, on a mix-in that has no platform control behind
    // it.
    class Bare : public CEfControl {
    public:
        using CEfControl::SetInformation;
    } bare;
    EXPECT_EQ(bare.GetMaxValue(), 127);
    EXPECT_EQ(bare.GetValue(), 0);
    EXPECT_EQ(bare.GetMinValue(), 0);
    // These two would normally concern a platform control; the test asks only that they return
    // when there is none.
    bare.SetValue(5, true);
    bare.SetEnabled(false);
    EXPECT_FALSE(bare.IsName(""));
    EXPECT_EQ(bare.GetControlType(), -1);

    // Null stands for the default record: every index is -1 and the name matches nothing, not even
    // an empty string.
    bare.SetInformation(nullptr);
    const tagEfControlInformation* info = bare.GetControlInformation();
    EXPECT_EQ(info->m_iParameterNumber, -1);
    EXPECT_EQ(info->m_iSubIndex, -1);
    EXPECT_EQ(info->m_iIndex, -1);
    EXPECT_EQ(info->m_iKind, -1);
    EXPECT_EQ(std::vector<int>(info->m_abFlags, info->m_abFlags + 4), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_FALSE(bare.IsName(""));

    tagEfControlInformation named = CEfControl::sm_mInitInformation;
    // All bytes are filled, leaving no terminator, so the copy has to end the name itself; 15
    // characters remain.
    std::memset(named.m_szName, 'n', sizeof named.m_szName);  // not terminated by the caller
    bare.SetInformation(&named);
    EXPECT_EQ(std::strlen(bare.GetControlName()), 15u);
    bare.SetControlName("twenty-characters!!!");
    EXPECT_STREQ(bare.GetControlName(), "twenty-characte");
    EXPECT_TRUE(bare.IsName("twenty-characte"));
    // The whole stored name must match, so a prefix is not enough. A name longer than 15
    // characters is found by its shortened form.
    EXPECT_FALSE(bare.IsName("twenty"));
}

TEST_F(EfLayerTest, AClickOnAButtonWhoseMixInHasNoListenerReachesNoOne) {
    MakeTwo();
    // Cuts only the link from the mix-in to the layer. The button still gets the click, but
    // neither the hover nor the press reaches the log.
    Button("left")->EfSetListener(nullptr);
    m_pScreen->Click(Win(), 15, 15);
    EXPECT_TRUE(m_aLog.empty());
}

}  // namespace
