/*
 * Puts the Global container into a test window and drives its controls through simulated input.
 * The accessors reach the container's layers through m_pGlobal, so they work only once SetUp has
 * run. The input helpers find a control by name on the layer they are given, work out a window
 * point from rectangles and send the click, wheel or typing there, and Shown reads back the text
 * for a test to compare.
 */
#pragma once

#include <string>

#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840ExtCtrlContainer.h"
#include "app/screens/T2840ExtCtrlSliderLayer.h"
#include "app/screens/T2840ExtCtrlSwitchLayer.h"
#include "app/screens/T2840ExtCtrlXyPadLayer.h"
#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840GlobalExtCtrlLayer.h"
#include "app/screens/T2840GlobalGlobalLayer.h"
#include "app/screens/T2840GlobalLayer.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlStaticText.h"
#include "tests/app/screens/PageTest.h"

// The Global page in the window where the main window shows it, below the tool bar, with the
// ways a user changes its controls.
class GlobalPageTest : public PageTest {
protected:
    static constexpr int kPageTop = 87;

    // The base class goes first because AddPage needs the window it sets up. The page covers y
    // from 87 to 526 (87 + 439).
    void SetUp() override {
        PageTest::SetUp();
        m_pGlobal = AddPage<CT2840GlobalContainer>(0, kPageTop, 700, 439);
        ASSERT_NE(m_pGlobal, nullptr);
    }

    CT2840GlobalLayer* Strip() { return m_pGlobal->GetStrip(); }
    CT2840GlobalGlobalLayer* Settings() { return m_pGlobal->GetGlobalGlobalLayer(); }
    CT2840ExtCtrlContainer* Controllers() { return m_pGlobal->GetExtCtrlContainer(); }
    // Null when there is no controllers container, as with the three layer accessors below, so a
    // test can pass the result straight to InWindow.
    CT2840GlobalExtCtrlLayer* Selector() { return Controllers() ? Controllers()->GetSelector() : nullptr; }
    CT2840ExtCtrlSwitchLayer* SwitchLayer() {
        return Controllers() ? Controllers()->GetSwitchLayer() : nullptr;
    }
    CT2840ExtCtrlSliderLayer* SliderLayer() {
        return Controllers() ? Controllers()->GetSliderLayer() : nullptr;
    }
    CT2840ExtCtrlXyPadLayer* XyPadLayer() { return Controllers() ? Controllers()->GetXyPadLayer() : nullptr; }
    // Whether the layer is in the window now.
    bool InWindow(CEfWindowLayer* layer) { return layer && m_pWindow->GetLayerIndex(layer) >= 0; }
    void ShowSettings() {
        ClickOn(Strip(), "PageGlblGlobal");
        Tick();
    }
    void ShowControllers() {
        ClickOn(Strip(), "PageGlblExtCtrl");
        Tick();
    }

    // The ways a user changes a control: the buttons of a number, typing into it, the wheel, a
    // pop-up's menu, a click.
    void Step(CEfWindowLayer* page, const char* name, int direction) {
        // A wrong name or another type of control ends only this helper, as ASSERT_NE returns from
        // the function it stands in; the test itself goes on.
        auto* value = dynamic_cast<CEfControlValueParameter*>(Control(page, name));
        ASSERT_NE(value, nullptr) << name;
        // Zero counts as a step down, since only a positive direction picks the increment button.
        CHfcControl* button = direction > 0 ? static_cast<CHfcControl*>(value->GetIncrementButton())
                                            : static_cast<CHfcControl*>(value->GetDecrementButton());
        const tagHfcRect& r = button->GetRect();
        // The button's rectangle is relative to its layer, so the layer's origin is added: a
        // button spanning 100 to 110 across and 20 to 30 down, in a layer at (0, 87), is clicked
        // at (105, 112).
        Click(page->GetRect().left + (r.left + r.right) / 2, page->GetRect().top + (r.top + r.bottom) / 2);
        Deliver();
    }
    // Without enter the text is left typed, the field still being typed into.
    void TypeNumber(CEfWindowLayer* page, const char* name, const char* text, bool enter = true) {
        auto* value = dynamic_cast<CEfControlValueParameter*>(Control(page, name));
        ASSERT_NE(value, nullptr) << name;
        const tagHfcRect& r = value->GetNumberField()->GetRect();
        // Clicks two pixels inside the field's left edge, halfway down, to put the typing into it.
        Click(page->GetRect().left + r.left + 2, page->GetRect().top + (r.top + r.bottom) / 2);
        Type(text);
        if (!enter) return;
        Return();
        Deliver();
    }
    void WheelOver(CEfWindowLayer* page, const char* name, int delta) {
        const tagHfcPoint p = CentreOf(page, name);
        // Moves the loop on by 1000 before the wheel turns, so successive calls stay at least that
        // far apart on it.
        m_pLoop->Advance(1000);
        Wheel(p.x, p.y, delta);
        Deliver();
    }
    void Choose(CEfWindowLayer* page, const char* name, int entry) {
        // The choice has to be queued before the click, because the click is what opens the menu
        // that takes it.
        m_pMenus->QueuePopupChoice(entry);
        ClickOn(page, name);
    }
    // What a control shows: a number's text, a pop-up's entry, a label's or a button's caption.
    std::string Shown(CEfWindowLayer* page, const char* name) {
        // An unknown name gives null, which fails every cast below and yields an empty string, not
        // a test failure.
        CEfControl* control = Control(page, name);
        char text[256] = "";
        if (auto* value = dynamic_cast<CEfControlValueParameter*>(control)) {
            value->GetNumberField()->GetText(text, sizeof text);
        } else if (auto* popup = dynamic_cast<CEfControlPopupParameter*>(control)) {
            popup->GetValueText()->GetText(text, sizeof text);
        } else if (auto* label = dynamic_cast<CEfControlStaticText*>(control)) {
            label->GetText(text, sizeof text);
        } else if (auto* field = dynamic_cast<CEfControlEditText*>(control)) {
            field->GetText(text, sizeof text);
        } else if (control) {
            // Any other control is taken to keep its caption as a C string behind its pointer
            // value, so pass only controls for which that holds.
            const char* caption = static_cast<const char*>(control->GetHfcControl()->GetPtrValue());
            return caption ? caption : "";
        }
        return text;
    }

    CT2840GlobalContainer* m_pGlobal = nullptr;
};
