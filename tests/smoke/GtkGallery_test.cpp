// A gallery of the controls no page uses — faders, knob, value knob, switches, on/off button,
// scroll bars, a list and a drag area — in a real window, driven by real X input from xdotool:
// each fader and knob dragged, the list scrolled, rows selected and one dragged to another place,
// and the screen read back (xwd) and saved as a picture to look at. There is no window manager
// under the virtual display, so the test gives the window the focus itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/controls/EfControlDragArea.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlHorizontalFader.h"
#include "framework/controls/EfControlKnob.h"
#include "framework/controls/EfControlList.h"
#include "framework/controls/EfControlOnOffButton.h"
#include "framework/controls/EfControlScrollBar.h"
#include "framework/controls/EfControlTextSwitch.h"
#include "framework/controls/EfControlValueKnob.h"
#include "framework/controls/EfControlVerticalFader.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/controls/HfcCtrlSwitch.h"
#include "platform/ui/HfcDrag.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "tests/support/GtkFrameworkWindowTest.h"
#include "tests/support/TestPictures.h"
#include "tests/support/XwdImage.h"
#include "tools/pictures/TestPictures.h"

namespace {

using namespace gallery;

// The name given here is the key by which Find looks the control up later. The copy stops one
// character short of the array, so a longer name is cut and the last byte stays as the default
// record has it.
tagEfControlInformation Info(const char* name) {
    tagEfControlInformation info = CEfControl::sm_mInitInformation;
    std::strncpy(info.m_szName, name, sizeof info.m_szName - 1);
    return info;
}

// The gallery's page: one of each control, every proposal set back as the pages do; the switch
// steps to its next position when it is let go, the text switch toggles, the vertical bar scrolls
// the list, and a row dragged onto another moves there.
class CGalleryPage : public CEfWindowLayer {
public:
    // Returns false at the first picture or control that can't be had. The order matters: the
    // controls take pointers to the pictures loaded first, the list is filled after it is created,
    // and the vertical bar gets its range only when the list has its lines.
    bool Make() {
        for (auto [bmp, name] : {std::pair{&m_mThumbH, "TestFaderThumbH"},
                                 {&m_mThumbV, "TestFaderThumbV"},
                                 {&m_mKnob, "TestKnob"},
                                 {&m_mSwitch, "TestSwitch3"},
                                 {&m_mFace, "TestTextSwitch"},
                                 {&m_mToggle, "TestOnOff"},
                                 {&m_mArrowsV, "TestScrollArrowsV"},
                                 {&m_mArrowsH, "TestScrollArrowsH"},
                                 {&m_mFont, "TestListFont"},
                                 {&m_mSelectedFont, "TestListFontSelected"},
                                 {&m_mDisabledFont, "TestListFontDisabled"},
                                 {&m_mIcon, "TestListIcon"}})
            if (!LoadTestPicture(bmp, name)) return false;
        // The text switch's caption in the list's glyphs, set proportionally.
        m_mCaptionFont.pBmp = &m_mFont;
        // Each of the codes 0 to 127 gets the same width and advance, so the caption "Loop"
        // advances 4 * 7 = 28 pixels.
        for (int c = 0; c < 128; ++c) m_mCaptionFont.aiWidth[c] = m_mCaptionFont.aiAdvance[c] = 7;
        m_mCaptionFont.iCellHeight = m_mCaptionFont.iTextHeight = 12;
        // The number returned marks a flavor as a gallery row: DragRow puts it on the data and
        // IsRow compares against it, so it has to be there before the first drag.
        m_iRowType = CHfcDrag::RegisterType("ZQ7-GalleryRow");

        int next = 0;
        tagEfControlFaderParam h{};
        h.iX = h.iBackX = kHorizontalFaderX;
        h.iY = h.iBackY = kHorizontalFaderY;
        h.pThumb = &m_mThumbH;
        h.iAcross = h.iTrackLength = kFaderLength;
        // The test drags the thumb 40 pixels and expects 30 + 40 = 70, so the range and the track
        // length belong together: changing one alters the units per pixel.
        h.iMaxValue = 100, h.iInitialValue = 30;
        tagEfControlFaderParam v{};
        v.iX = v.iBackX = kVerticalFaderX;
        v.iY = v.iBackY = kVerticalFaderY;
        v.pThumb = &m_mThumbV;
        v.iAcross = v.iTrackLength = kVerticalFaderLength;
        v.iMaxValue = 100, v.iInitialValue = 40;
        tagEfControlKnobParam k{};
        k.iX = k.iBackX = kKnobX;
        k.iY = k.iBackY = kKnobY;
        k.pStrip = &m_mKnob;
        k.iFrames = 64;
        // The test expects exactly 40 after 40 pixels of drag, which holds only while the knob
        // starts at 0.
        k.iMaxValue = 127;
        tagEfControlValueKnobParam vk{};
        vk.iX = vk.iBackX = kValueKnobX;
        vk.iY = vk.iBackY = kValueKnobY;
        vk.iWidth = 40, vk.iHeight = 57;
        vk.pKnobStrip = &m_mKnob;
        vk.pEditGlyphBitmap = &m_mFont;
        vk.iFrames = 64;
        vk.iEditMaxChars = 4;
        // 128 values, a span of 127, which the wheel check in the test uses as a plain number. The
        // longest text, "-64", takes three of the four characters allowed.
        vk.iMinValue = -64, vk.iMaxValue = 63;
        vk.iEditOffsetX = 6, vk.iEditOffsetY = 44;
        vk.uTextColor = 0xFFFFB547;
        tagEfControlTextSwitchParam ts{};
        ts.iX = ts.iBackX = kTextSwitchX;
        ts.iY = ts.iBackY = kTextSwitchY;
        ts.pStrip = &m_mFace;
        // Two positions mean the values 0 and 1, which is what lets the value handler toggle with
        // 1 - value.
        ts.iPositions = 2;
        ts.pFont = &m_mCaptionFont;
        ts.pszCaption = "Loop";
        ts.uTextColor = 0xFFE6EAF0;
        ts.iHorizontalAlign = 1, ts.iHorizontalOffset = 4, ts.iVerticalAlign = 1;
        tagEfControlOnOffButtonParam onOff{};
        onOff.iX = onOff.iBackX = kOnOffX;
        onOff.iY = onOff.iBackY = kOnOffY;
        onOff.pBitmap = &m_mToggle;
        tagEfControlDragAreaParam area{};
        area.iX = kDragAreaX, area.iY = kDragAreaY, area.iWidth = kDragAreaW, area.iHeight = kDragAreaH;
        tagEfControlScrollBarParam hb{};
        hb.iX = hb.iBackX = kHorizontalBarX;
        hb.iY = hb.iBackY = kHorizontalBarY;
        hb.pArrowStrip = &m_mArrowsH;
        hb.iWidth = kFaderLength;
        hb.iMaxValue = 100, hb.iViewSize = 20, hb.iLineStep = 1, hb.iPageStep = 10;
        hb.uFrameColor = 0xFF6A717D;
        tagEfControlListParam l{};
        l.iX = l.iBackX = kListX;
        l.iY = l.iBackY = kListY;
        l.pFont = &m_mFont, l.pSelectedFont = &m_mSelectedFont, l.pDisabledFont = &m_mDisabledFont;
        l.iWidth = kListW, l.iHeight = kListH;
        l.iColumns = kListColumns, l.iRows = kListRows;
        l.iCellPaddingX = l.iCellPaddingY = 1;
        l.iTextX = 3;
        l.bColumnMajor = 0, l.bMultiSelection = 1, l.bDragEnabled = 1;
        l.bShowIcons = 1;
        l.uSelectedColor = 0xFFFFB547, l.uHoldColor = 0xFF3A404A, l.uDropTargetColor = 0xFF5BD16B;
        l.uGridColor = 0xFF2A2E35;
        tagEfControlScrollBarParam vb{};
        vb.iX = vb.iBackX = kVerticalBarX;
        vb.iY = vb.iBackY = kVerticalBarY;
        vb.pArrowStrip = &m_mArrowsV;
        vb.iHeight = kListH;
        vb.bVertical = 1;
        vb.iViewSize = kListRows, vb.iLineStep = 1, vb.iPageStep = kListRows - 1;
        vb.uFrameColor = 0xFF6A717D;
        // The create calls below pick these by index, and the getters look them up by the same
        // strings, so an entry moved or renamed has to be changed in both places. "Switch" is the
        // text switch; the three-position switch has no entry.
        const tagEfControlInformation infos[] = {
            Info("HFader"), Info("VFader"),   Info("Knob"), Info("ValueKnob"), Info("Switch"),
            Info("OnOff"),  Info("DropArea"), Info("HBar"), Info("List"),      Info("VBar")};
        if (!CreateHorizontalFaders(&h, &infos[0], 1, next, nullptr) ||
            !CreateVerticalFaders(&v, &infos[1], 1, next, nullptr) ||
            !CreateKnobs(&k, &infos[2], 1, next, nullptr) ||
            !CreateValueKnobs(&vk, &infos[3], 1, next, nullptr) ||
            !CreateTextSwitches(&ts, &infos[4], 1, next, nullptr) ||
            !CreateOnOffButtons(&onOff, &infos[5], 1, next, nullptr) ||
            !CreateDragAreas(&area, &infos[6], 1, next, nullptr) ||
            !CreateScrollBars(&hb, &infos[7], 1, next, nullptr) ||
            !CreateLists(&l, &infos[8], 1, next, nullptr) ||
            !CreateScrollBars(&vb, &infos[9], 1, next, nullptr))
            return false;
        // The getters find a control by name, so this works only after the create calls have
        // succeeded.
        GetValueKnob()->SetValue(5, true);

        // The multi-position switch has no framework kind: the platform switch itself.
        tagHfcCtrlSwitchParamEx sw{};
        sw.iX = kSwitchX, sw.iY = kSwitchY;
        sw.pStrip = &m_mSwitch;
        sw.pBackground = GetBackground();
        sw.iBackX = kSwitchX, sw.iBackY = kSwitchY;
        sw.iPositions = 3;
        sw.bDisabledFrame = 1;
        // Being a platform control, the switch is a plain member of the page, and the fixture's
        // TearDown destroys it explicitly.
        if (!m_mPositions.CreateEx(&sw, -1, 0) || !AddControl(&m_mPositions, false)) return false;
        // Brings the switch's changes to the same OnHfcCtrlIntValueChanged as the framework
        // controls, where it is told apart by its address.
        m_mPositions.SetListener(this);
        m_mPositions.Show(false);

        CEfControlList* list = GetList();
        // Captions count from 1 and indexes from 0, so index 4 is "Sample 05". That one is
        // disabled for the range selection in the test, which must pass over it. Icons go on
        // indexes 0, 3, 6 and so on.
        for (int i = 0; i < 60; ++i) {
            CHfcCtrlListItem* item = list->AddItem();
            char caption[32];
            std::snprintf(caption, sizeof caption, "Sample %02d", i + 1);
            item->SetCaption(caption);
            if (i % 3 == 0) item->SetIcon(&m_mIcon);
            if (i == 4) item->SetEnabled(false);
        }
        // The bar's value is the list's first visible line, so its maximum is the line at which
        // the last page just fills the view: 30 lines less 12 rows gives 18.
        GetBar()->SetMaxValue(list->GetNumLines() - kListRows, false);
        return true;
    }

    CEfControlHorizontalFader* GetHFader() { return Find<CEfControlHorizontalFader>("HFader"); }
    CEfControlVerticalFader* GetVFader() { return Find<CEfControlVerticalFader>("VFader"); }
    CEfControlKnob* GetKnob() { return Find<CEfControlKnob>("Knob"); }
    CEfControlValueKnob* GetValueKnob() { return Find<CEfControlValueKnob>("ValueKnob"); }
    CEfControlTextSwitch* GetTextSwitch() { return Find<CEfControlTextSwitch>("Switch"); }
    CEfControlList* GetList() { return Find<CEfControlList>("List"); }
    CEfControlScrollBar* GetBar() { return Find<CEfControlScrollBar>("VBar"); }

    // The value that comes in is a proposal; what the control ends up with is what is set here.
    // For both switches a negative value is passed over, so only a value from 0 up makes them
    // change.
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override {
        // Has to come before the lookup by id, since this switch is not a framework control. The
        // remainder wraps the step: 0 goes to 1, 1 to 2 and 2 back to 0.
        if (control == &m_mPositions) {
            // The press shows itself; let go, the switch steps on.
            if (value >= 0) m_mPositions.SetIntValue((value + 1) % 3, true);
            return;
        }
        CEfControl* c = EfGetControl(control->GetId());
        if (!c) return;
        if (c == GetTextSwitch()) {
            if (value >= 0) c->SetValue(1 - value, true);
        } else if (c == GetBar()) {
            // The bar takes its value first and the list then follows to the same line, which
            // keeps the two in step.
            c->SetValue(value, true);
            GetList()->SetCurrentLine(value);
        } else if (c->GetControlType() != CEfControlDragArea::kType) {
            // Faders, knobs, the on/off button and the horizontal bar accept the proposal
            // unchanged; the drag area is left out.
            c->SetValue(value, true);
        }
    }
    // What pointer refers to depends on the code: an item for a selection request, a drag record
    // for a drag start. The casts are therefore valid only within their own case. True tells the
    // caller that the event was handled here.
    bool OnHfcCtrlEvent(CHfcControl*, int code, int value, void* pointer) override {
        CEfControlList* list = GetList();
        switch (code) {
            case kHfcListSelectRequest:
                list->SetItemSelected(static_cast<CHfcCtrlListItem*>(pointer)->GetIndex(), value != 0);
                return true;
            case kHfcListScrollIntoView:
                // The bar is set from the line the list really reached, not from the value asked
                // for, so the two agree even if the list moved less or not at all.
                list->AutoScroll(value, 0);
                GetBar()->SetValue(list->GetCurrentLine(), true);
                return true;
            case kHfcListDragStart:
                DragRow(*static_cast<tagHfcCtrlListDragInfo*>(pointer));
                return true;
            default:
                return false;
        }
    }
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m,
                                           int* effect) override {
        // Entering needs nothing of its own: the row under the pointer is marked at once, just as
        // for a later move.
        return OnHfcCtrlDragTrackingInControl(c, f, x, y, m, effect);
    }
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int,
                                        int* effect) override {
        CEfControlList* list = GetList();
        // A flavor of another type, or a drag over another control, is declined before the point
        // is looked at, because x and y are read as a place in the list.
        if (control != static_cast<CHfcControl*>(list) || !IsRow(flavor)) return false;
        const int target = list->IndexAtPoint(x, y);
        if (target >= 0) list->SetItemDropTarget(target, true);
        *effect = target >= 0 ? 1 : 0;
        return true;
    }
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl* control) override {
        if (control == static_cast<CHfcControl*>(GetList())) GetList()->ClearItemDropTarget();
        return false;
    }
    // Carries out the drop. The type is checked before the data is read, so the four bytes are
    // taken as a row index only when DragRow put them there. Anything refused returns false and
    // leaves the effect as it was.
    bool OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int,
                              int* effect) override {
        CEfControlList* list = GetList();
        int32_t from = -1;
        if (control != static_cast<CHfcControl*>(list) || !IsRow(flavor) ||
            !flavor->GetData(0, &from, sizeof from))
            return false;
        // Done before the drop can still be refused, so that no row stays marked when the pointer
        // is over no item or the move fails.
        list->ClearItemDropTarget();
        const int to = list->IndexAtPoint(x, y);
        // The destination comes first. MoveItem(6, 0) puts row 0 at index 6 and shifts rows 1 to 6
        // up by one, so afterwards the dragged row is found at index to, which is the one selected
        // below.
        if (to < 0 || !list->MoveItem(to, from)) return false;
        list->ClearItemSelected();
        list->SetItemSelected(to, true);
        m_iMoves++;
        *effect = 1;
        return true;
    }

    // Counts completed moves only. The test waits on it, since the drop may be handled after
    // xdotool has finished.
    int m_iMoves = 0;
    // Stays at -1 until a drag has been tracked to its end, so a drag that never started can't be
    // mistaken for a refused one, which would give 0.
    int m_iDragEffect = -1;
    CHfcCtrlSwitch m_mPositions;

private:
    template <class T>
    T* Find(const char* name) {
        // Gives null both for an unknown name and for a control of another type.
        return dynamic_cast<T*>(EfGetControlByName(name));
    }
    bool IsRow(CHfcDragFlavor* flavor) const {
        return flavor && flavor->GetCount() > 0 && flavor->GetType(0) == m_iRowType;
    }
    // Runs one drag from start to finish: an image the size of the row's cell, the row's index as
    // data, then the tracking. The flavor is a local, so it has to last until TrackDrag returns.
    // If it can't be created, no drag takes place and m_iDragEffect keeps its value.
    void DragRow(const tagHfcCtrlListDragInfo& info) {
        CEfControlList* list = GetList();
        const tagHfcRect cell = list->ViewIndexToRect(list->IndexToViewIndex(info.iIndex));
        CHfcDragFlavor flavor;
        if (!flavor.Create(cell.right - cell.left, cell.bottom - cell.top)) return;
        list->DrawDragImage(flavor.GetDragImage(), info.iIndex);
        flavor.AddData(m_iRowType, &info.iIndex, sizeof info.iIndex, -1);
        m_iDragEffect = flavor.TrackDrag(info.iDx, info.iDy);
    }

    // Handed to the controls by pointer, so they are members of the page and not locals of Make.
    CHfcBmp m_mThumbH, m_mThumbV, m_mKnob, m_mSwitch, m_mFace, m_mToggle, m_mArrowsV, m_mArrowsH, m_mFont,
        m_mSelectedFont, m_mDisabledFont, m_mIcon;
    tagHfcBmpFontInfo m_mCaptionFont{};
    uint32_t m_iRowType = 0;
};

class GtkGalleryTest : public GtkFrameworkWindowTest {
protected:
    void SetUp() override {
        StartToolkit();
        // A skip or a fatal failure inside StartToolkit returns from that function only, so it
        // must be asked about here before a window is opened.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(LoadTestPicture(&m_mBackground, "TestGallery"));
        // Make is passed as a callback, so the page's controls are built as part of opening the
        // window.
        OpenWindow("Gallery", kWidth, kHeight, &m_mPage, &m_mBackground, [this] { return m_mPage.Make(); });
    }
    void TearDown() override {
        // The page is a member of the fixture and would otherwise go only after TearDown, when the
        // toolkit is already stopped.
        m_mPage.m_mPositions.Destroy();
        StopToolkit();
    }

    // A press at (x, y), moves through the points, a release at the last one.
    std::string DragThrough(int x, int y, std::initializer_list<tagHfcPoint> points) {
        // Only builds the command text; Run carries it out. The pauses let the window handle each
        // move by itself, and the last one lets the final position arrive before the button is
        // released.
        std::string commands = "mousemove --sync " + At(x, y) + " mousedown 1";
        for (const tagHfcPoint& p : points) commands += " sleep 0.05 mousemove --sync " + At(p.x, p.y);
        return commands + " sleep 0.1 mouseup 1";
    }
    // The centre of list item i.
    tagHfcPoint Row(int i) {
        // The rectangle belongs to the item's place in the view, so the point holds only for the
        // present scroll position and has to be asked for again after scrolling or moving.
        const tagHfcRect r = m_mPage.GetList()->ViewIndexToRect(m_mPage.GetList()->IndexToViewIndex(i));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        CEfControlList* list = m_mPage.GetList();
        // Eight captions cover rows 0 to 6, which the drag changes, and one row after them.
        for (int i = 0; i < 8; ++i) captions.push_back(list->GetItem(i)->GetCaption());
        return captions;
    }
    // What the screen shows of the window, as the window composed it.
    bool ScreenShowsTheWindow(XwdImage& image) {
        tagHfcRect content;
        m_pWindow->GetWindowRect(&content);
        int differing = 0;
        // The window's frame is compared pixel by pixel with the same place on the screen. The
        // mask drops the alpha byte, which the screen's colours don't have.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (image.Rgb(content.left + x, content.top + y) !=
                    (m_pWindow->GetFrame().GetPixel(x, y) & 0xFFFFFF))
                    ++differing;
        return differing == 0;
    }

    CHfcBmp m_mBackground;
    CGalleryPage m_mPage;
};

// One test with steps that build on each other: selections, the moved row and the scroll position
// carry over, and the picture at the end shows the sum of them.
TEST_F(GtkGalleryTest, EachControlTakesRealInputAndTheGalleryIsShownAsComposed) {
    // The faders: the horizontal thumb 40 pixels right, the vertical one 30 up (a unit a pixel).
    CEfControlHorizontalFader* h = m_mPage.GetHFader();
    // Thumb positions count from the fader's own edge, and the 7 puts the press a little way
    // inside the thumb so that it is the thumb that is dragged.
    const int hx = kHorizontalFaderX + h->GetThumbPosition() + 7, hy = kHorizontalFaderY + 12;
    ASSERT_TRUE(Run(DragThrough(hx, hy, {{hx + 10, hy}, {hx + 25, hy}, {hx + 40, hy}})));
    EXPECT_EQ(h->GetValue(), 30 + 40) << "the thumb went with the pointer";
    CEfControlVerticalFader* v = m_mPage.GetVFader();
    const int vx = kVerticalFaderX + 12, vy = kVerticalFaderY + v->GetThumbPosition() + 7;
    ASSERT_TRUE(Run(DragThrough(vx, vy, {{vx, vy - 10}, {vx, vy - 20}, {vx, vy - 30}})));
    // Looser than the horizontal check: 30 pixels up from 40 would give 70, and anything above 60
    // passes.
    EXPECT_GT(v->GetValue(), 40 + 20);

    // The knob up by 40 pixels, a unit a pixel; then the value knob's down, and out of the window:
    // it stops at its minimum.
    ASSERT_TRUE(
        Run(DragThrough(kKnobX + 20, kKnobY + 20, {{kKnobX + 20, kKnobY + 10}, {kKnobX + 20, kKnobY - 20}})));
    EXPECT_EQ(m_mPage.GetKnob()->GetValue(), 40);
    CEfControlValueKnob* vk = m_mPage.GetValueKnob();
    // From 5 down to -64 is 69 units. The pointer goes far beyond that and leaves the window, so
    // this also checks that the drag goes on outside and that the value is clamped.
    ASSERT_TRUE(Run(DragThrough(kValueKnobX + 20, kValueKnobY + 20,
                                {{kValueKnobX + 20, kValueKnobY + 30}, {kValueKnobX + 20, kHeight + 150}})));
    EXPECT_EQ(vk->GetValue(), -64);
    EXPECT_STREQ(static_cast<char*>(vk->GetValueField()->GetPtrValue()), "-64");
    // Button 4 is the wheel turned up. The pointer has to be brought back over the knob first,
    // because the drag ended below the window.
    ASSERT_TRUE(Run("mousemove --sync " + At(kValueKnobX + 20, kValueKnobY + 20) + " click 4 click 4"));
    // In whole numbers 127 * 8 / 12 is 84 eighths for a notch, so two notches are 168 / 8 = 21 and
    // the value is -43. A notch is 10.5 units; dropping the half each time would give only 20, so
    // the check also shows that the fraction is carried over.
    EXPECT_EQ(vk->GetValue(), -64 + 2 * (127 * 8 / 12) / 8);

    // The switches: the three-way switch steps on, the text switch and the toggle turn on.
    ASSERT_TRUE(Run("mousemove --sync " + At(kSwitchX + 10, kSwitchY + 10) + " click 1 sleep 0.2 click 1"));
    EXPECT_EQ(m_mPage.m_mPositions.GetIntValue(), 2);
    ASSERT_TRUE(Run("mousemove --sync " + At(kTextSwitchX + 40, kTextSwitchY + 10) + " click 1"));
    EXPECT_EQ(m_mPage.GetTextSwitch()->GetValue(), 1);
    ASSERT_TRUE(Run("mousemove --sync " + At(kOnOffX + 10, kOnOffY + 9) + " click 1"));
    EXPECT_EQ(m_mPage.EfGetControlByName("OnOff")->GetValue(), 1);

    // The list: a click chooses a row, Shift and a click a range.
    CEfControlList* list = m_mPage.GetList();
    ASSERT_TRUE(Run("mousemove --sync " + At(Row(2).x, Row(2).y) + " click 1"));
    EXPECT_EQ(list->GetSelectedItemIndex(), 2);
    // The range starts at row 2, chosen by the click before. Shift is let go again so that it
    // doesn't affect the drag that follows.
    ASSERT_TRUE(Run("mousemove --sync " + At(Row(7).x, Row(7).y) + " keydown shift click 1 keyup shift"));
    EXPECT_EQ(list->GetNumSelectedItems(), 5) << "rows 2 to 7, the disabled row 4 left out";
    EXPECT_FALSE(list->GetItemSelected(4));

    // A row dragged onto another moves there, chosen; the rows between move up.
    const std::vector<std::string> before = Captions();
    const tagHfcPoint from = Row(0), to = Row(6);
    // A small first move sets the drag going, and the pauses give the tracking time to follow. The
    // last move is a single pixel, so there is still motion over the target row just before the
    // release.
    ASSERT_TRUE(Run("mousemove --sync " + At(from.x, from.y) + " mousedown 1 sleep 0.1 mousemove " +
                    At(from.x + 8, from.y + 2) + " sleep 0.3 mousemove " +
                    At(from.x + 8, (from.y + to.y) / 2) + " sleep 0.3 mousemove " + At(to.x, to.y - 1) +
                    " sleep 0.3 mousemove " + At(to.x, to.y) + " sleep 0.4 mouseup 1"));
    ASSERT_TRUE(WaitFor([&] { return m_mPage.m_iMoves == 1; }));
    EXPECT_EQ(m_mPage.m_iDragEffect, 1);
    const std::vector<std::string> after = Captions();
    // "Sample 01" goes from row 0 to row 6, "Sample 02" moves up into row 0 and "Sample 07" from
    // row 6 to row 5.
    EXPECT_EQ(after[6], before[0]);
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[5], before[6]);
    // The earlier selection of five rows is gone, since the drop clears it before choosing the
    // moved row.
    EXPECT_EQ(list->GetSelectedItemIndex(), 6);
    EXPECT_EQ(list->GetDropTargetItemIndex(), -1);

    // Scrolling: a wheel notch down over the bar is a page; the next one stops at the last page
    // (30 lines, 12 shown); a click on its up arrow goes back a line.
    CEfControlScrollBar* bar = m_mPage.GetBar();
    ASSERT_EQ(bar->GetMaxValue(), list->GetNumLines() - kListRows);
    ASSERT_TRUE(Run("mousemove --sync " + At(kVerticalBarX + 7, kVerticalBarY + 120) + " click 5"));
    EXPECT_EQ(bar->GetValue(), kListRows - 1);
    EXPECT_EQ(list->GetCurrentLine(), kListRows - 1);
    // 11 + 11 would be 22, so the bar stops at its maximum of 18, and the arrow click after it
    // gives 17.
    ASSERT_TRUE(Run("mousemove --sync " + At(kVerticalBarX + 7, kVerticalBarY + 120) + " click 5"));
    EXPECT_EQ(bar->GetValue(), bar->GetMaxValue());
    EXPECT_EQ(list->GetCurrentLine(), list->GetNumLines() - kListRows);
    ASSERT_TRUE(Run("mousemove --sync " + At(kVerticalBarX + 7, kVerticalBarY + 4) + " click 1"));
    EXPECT_EQ(list->GetCurrentLine(), list->GetNumLines() - kListRows - 1);
    // Back to the top, so that the picture shows the rows chosen and moved.
    ASSERT_TRUE(Run("mousemove --sync " + At(kVerticalBarX + 7, kVerticalBarY + 120) +
                    " click --repeat 3 --delay 60 4"));
    EXPECT_EQ(list->GetCurrentLine(), 0);

    // The screen shows the window as it composed itself; the picture is kept to be looked at.
    XwdImage image;
    ASSERT_TRUE(image.CaptureRoot());
    EXPECT_TRUE(ScreenShowsTheWindow(image));
    tagHfcRect content;
    // The capture is of the whole root window, so the gallery's own rectangle is needed to cut the
    // picture out of it.
    m_pWindow->GetWindowRect(&content);
    EXPECT_TRUE(image.SavePng(ZQ7_GALLERY_SCREENSHOT, content.left, content.top, kWidth, kHeight));
}

}  // namespace
