#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/screens/T2840UserPrompts.h"
#include "app/shell/T2840Host.h"
#include "framework/controls/EfControl.h"
#include "framework/core/EfApplication.h"
#include "framework/ui/EfWindow.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "tests/support/ExceptionDisplay.h"
#include "tests/support/HeadlessWindows.h"
#include "tests/support/Patience.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

// The editor's host with its document, a 700 x 526 window standing for the main window, and the
// pages under test in it, on the headless window system with real presses, wheels, keys, drags,
// menus and dialogs. Messages are delivered as the program's are: posted, then dispatched by the
// event loop (Deliver). With UsesUnit() a simulated unit is on the virtual MIDI wire, chosen in
// the preferences, and the clock is the real one (the transfers wait in real time).
class PageTest : public HeadlessWindowsTest {
protected:
    static constexpr int kYes = CHfcDialogBackend::kAlertDefault;
    static constexpr int kNo = CHfcDialogBackend::kAlertCancel;

    virtual bool UsesUnit() const { return false; }

    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        if (UsesUnit()) {
            HfcUseHeadlessLoopClock(false);
            m_pScope = std::make_unique<CVirtualMidiScope>();
            m_pUnit = std::make_unique<CSimulatedZq7Unit>(m_pScope->Wire());
        }
        m_pDialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
        m_pMenus = static_cast<CHfcHeadlessMenuBackend*>(HfcGetMenuBackend());
        m_pApplication = std::make_unique<CEfApplication>();
        RegistApplication(m_pApplication.get());
        m_pHost = std::make_unique<CT2840Host>(false);
        ASSERT_TRUE(m_pHost->Create());
        T2840InstallUserPrompts();
        if (UsesUnit()) {
            SelectSimulatedUnitPorts(*m_pHost->GetPreferencesData());
            if (CT2840MidiManager* manager = GetT2840MidiManager()) {
                manager->SetMidiTimeout(int(kPatientMs));
                manager->SetDetectTimeout(int(kPatientMs));
            }
        }
        m_pWindow = new CEfWindow;
        ASSERT_TRUE(m_pWindow->Create("ZQ7+ Editor", 0, 0, 700, 526, 1, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
    }
    void TearDown() override {
        m_pWindow->PreDestroy();
        for (CEfWindowLayer* layer : m_aLayers) {
            m_pWindow->EfRemoveLayer(layer, false);
            layer->Destroy();
            delete layer;
        }
        m_aLayers.clear();
        m_pWindow->Destroy();
        m_pHost->Destroy();
        m_pHost.reset();
        RegistApplication(nullptr);
        m_pApplication.reset();
        m_pUnit.reset();
        m_pScope.reset();
        HeadlessWindowsTest::TearDown();
    }

    // Makes a page (or container) of the window at (x, y) with the document's data id, puts it in
    // the window, shows it and lets a tick draw it; the fixture destroys it.
    template <class TLayer>
    TLayer* AddPage(int x, int y, int width, int height) {
        auto* layer = new TLayer;
        if (!layer->Create(x, y, width, height, m_pWindow, m_pHost->GetDataId())) {
            delete layer;
            ADD_FAILURE() << "the page was not made";
            return nullptr;
        }
        m_aLayers.push_back(layer);
        m_pWindow->EfAddLayer(layer, false);
        layer->Show(false);
        Tick();
        return layer;
    }

    CT2840AllData& Doc() { return *m_pHost->GetAllData(); }
    CT2840GlobalData& Global() { return *Doc().GetGlobalData(); }
    int GetGlobal(int parameter, int sub = -1) {
        return Global().GetParameter(EfMakeId(parameter, sub, -1, -1, -1));
    }
    void SetGlobal(int parameter, int sub, int value) {
        Global().SetParameter(EfMakeId(parameter, sub, -1, -1, -1), value);
    }
    CT2840PreferencesData* Prefs() { return m_pHost->GetPreferencesData(); }

    // Delivers the messages posted so far, and what they post in turn.
    void Deliver() {
        for (int i = 0; i < 4; ++i) m_pLoop->Advance(0);
    }
    // One tick of the window: the layers idle and the screen shows what they drew.
    void Tick() {
        Deliver();
        m_pLoop->Advance(30);
        m_pLoop->Advance(30);
    }

    CHfcHeadlessWindow* Win() { return Screen(m_pWindow); }
    // A click, after a pause long enough that it never makes a double click with the one before.
    void Click(int x, int y, int modifiers = 0) {
        m_pLoop->Advance(1000);
        m_pScreen->Click(Win(), x, y, 1, modifiers);
    }
    void Wheel(int x, int y, int delta) {
        m_pScreen->MoveInWindow(Win(), x, y);
        m_pScreen->Wheel(1, delta);
    }
    // The control's centre in the window.
    tagHfcPoint CentreOf(CEfWindowLayer* page, const char* name) {
        CEfControl* control = page->EfGetControlByName(name);
        EXPECT_NE(control, nullptr) << name;
        if (!control) return {0, 0};
        const tagHfcRect& r = control->GetHfcControl()->GetRect();
        return {page->GetRect().left + (r.left + r.right) / 2, page->GetRect().top + (r.top + r.bottom) / 2};
    }
    void ClickOn(CEfWindowLayer* page, const char* name, int modifiers = 0) {
        const tagHfcPoint p = CentreOf(page, name);
        Click(p.x, p.y, modifiers);
        Deliver();
    }
    // Presses on one control, moves 10 pixels out of the press so that its page starts a drag, and
    // lets the script run the drag the program starts.
    void DragFrom(CEfWindowLayer* page, const char* name) {
        const tagHfcPoint p = CentreOf(page, name);
        m_pScreen->MoveInWindow(Win(), p.x, p.y);
        m_pScreen->PressButton(1);
        m_pScreen->MoveInWindow(Win(), p.x + 5, p.y + 5);
        m_pScreen->ReleaseButton(1);
        Deliver();
    }
    // A drag the program starts ends as a drop on the named control, with the modifiers.
    void DropOn(CEfWindowLayer* page, const char* name, int modifiers = 0) {
        const tagHfcPoint target = CentreOf(page, name);
        m_pScreen->SetDragScript([this, target, modifiers](CHfcDragFlavor& flavor, int, int) {
            const auto records = CHfcHeadlessWindowBackend::RecordsOf(flavor);
            m_pScreen->DragMoveTo(target.x, target.y, records, modifiers);
            return m_pScreen->DragDrop(target.x, target.y, records, modifiers);
        });
    }

    CEfControl* Control(CEfWindowLayer* page, const char* name) {
        CEfControl* control = page->EfGetControlByName(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    int ValueOf(CEfWindowLayer* page, const char* name) {
        CEfControl* control = Control(page, name);
        return control ? control->GetValue() : -1;
    }
    std::string TextOf(CEfWindowLayer* page, const char* name) {
        CEfControl* control = Control(page, name);
        const char* text =
            control ? static_cast<const char*>(control->GetHfcControl()->GetPtrValue()) : nullptr;
        return text ? text : "";
    }
    bool IsShown(CEfWindowLayer* page, const char* name) {
        CEfControl* control = Control(page, name);
        return control && control->GetHfcControl()->IsVisible();
    }
    bool IsEnabled(CEfWindowLayer* page, const char* name) {
        CEfControl* control = Control(page, name);
        return control && control->GetHfcControl()->IsEnabled();
    }
    // A pixel of what the window shows.
    uint32_t ScreenPixel(int x, int y) { return Win()->GetScreen().GetPixel(x, y); }
    std::vector<int> Keys() const { return ShownMessageKeys(*m_pDialogs); }

    CTestExceptionDisplay m_cErrors;
    std::unique_ptr<CVirtualMidiScope> m_pScope;
    std::unique_ptr<CSimulatedZq7Unit> m_pUnit;
    std::unique_ptr<CEfApplication> m_pApplication;
    std::unique_ptr<CT2840Host> m_pHost;
    CHfcHeadlessDialogBackend* m_pDialogs = nullptr;
    CHfcHeadlessMenuBackend* m_pMenus = nullptr;
    CEfWindow* m_pWindow = nullptr;
    std::vector<CEfWindowLayer*> m_aLayers;
};
