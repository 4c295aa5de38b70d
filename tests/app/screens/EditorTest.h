#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/T2840AudioEngine.h"
#include "app/core/T2840Exception.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840SampleLibrarianLayer.h"
#include "app/screens/T2840SystemLayer.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfResourceManager.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "framework/data/EfDataId.h"
#include "platform/core/HfcFile.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"
#include "platform/ui/headless/HfcHeadlessMenuBackend.h"
#include "tests/support/ExceptionDisplay.h"
#include "tests/support/HeadlessWindows.h"
#include "tests/support/Patience.h"
#include "tests/support/ShownMessages.h"
#include "tests/support/SimulatedUnitPorts.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

// A fresh document saved at path, the global data's parameter 2 set to mark to tell it apart.
inline std::string SaveMarkedDocument(const std::string& path, int mark) {
    CT2840AllData document;
    document.Initialize();
    document.GetGlobalData()->SetParameter(EfMakeId(2, -1, -1, -1, -1), mark);
    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return path;
    document.SaveToFile(&file);
    file.Commit();
    file.Close();
    return path;
}

// A layer of no size that a window idles with its own: it counts the window's idle calls.
class IdleCounter : public CEfWindowLayer {
public:
    explicit IdleCounter(CEfWindow* window) : m_pWindow(window) {
        EXPECT_TRUE(Create(0, 0, 1, 1, window) && window->EfAddLayer(this, false));
    }
    ~IdleCounter() override {
        m_pWindow->EfRemoveLayer(this, false);
        Destroy();
    }
    void OnIdle(int elapsed) override {
        ++m_iIdles;
        CEfWindowLayer::OnIdle(elapsed);
    }
    int Idles() const { return m_iIdles; }

private:
    CEfWindow* m_pWindow;
    int m_iIdles = 0;
};

// The whole editor on the headless window system: the application object started as the program
// starts it (host, menu bar, the main window with its tool bar and the Sample Librarian page), a
// virtual MIDI wire with a simulated unit chosen in the preferences, scripted dialogs and menus,
// and the system clock on the loop's virtual clock. Input goes in as the window system's own.
class EditorTest : public HeadlessWindowsTest {
protected:
    static constexpr int kPageTop = 87;

    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pDialogs = static_cast<CHfcHeadlessDialogBackend*>(HfcGetDialogBackend());
        m_pMenus = static_cast<CHfcHeadlessMenuBackend*>(HfcGetMenuBackend());
        m_pScope = std::make_unique<CVirtualMidiScope>();
        m_pUnit = std::make_unique<CSimulatedZq7Unit>(m_pScope->Wire());
        BeforeStart();
        m_pApp = std::make_unique<CT2840Application>();
        ASSERT_TRUE(m_pApp->InitInstance());
        ASSERT_NE(Host(), nullptr);
        SelectSimulatedUnitPorts(*Host()->GetPreferencesData());
        if (CT2840MidiManager* midi = GetT2840MidiManager()) {
            midi->SetMidiTimeout(int(kPatientMs));
            midi->SetDumpTickPeriod(int(kPatientMs / 91 + 1));
        }
        ASSERT_NE(Window(), nullptr);
        m_pScreen->ActivateWindow(Win());
        Tick();
    }
    void TearDown() override {
        if (m_pApp) m_pApp->ExitInstance();
        m_pApp.reset();
        m_pUnit.reset();
        m_pScope.reset();
        HeadlessWindowsTest::TearDown();
    }
    // What a test arranges before the program starts (the display's size, say).
    virtual void BeforeStart() {}

    CT2840Host* Host() const { return GetT2840Host(); }
    CT2840MainWindow* Window() const { return Host() ? Host()->GetMainWindow() : nullptr; }
    CHfcHeadlessWindow* Win() const { return Screen(Window()); }
    CT2840MainContainer* Container() const { return Window()->GetMainContainer(); }
    CT2840SystemLayer* ToolBar() const { return Container()->GetSystemLayer(); }
    CT2840SampleLibrarianLayer* Page() const {
        return dynamic_cast<CT2840SampleLibrarianLayer*>(Container()->GetPage(0));
    }
    CT2840SampleData* Bank(int bank) const { return Host()->GetAllData()->GetSampleData(bank); }
    CT2840AudioEngine* Engine() const { return Host()->GetAudioEngine(); }

    // One tick of the windows' timer (and the messages waiting).
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) Advance(30);
    }

    // A control of the Sample Librarian, of the page shown or of the tool bar by name, and the
    // window point in its middle.
    CEfControl* OnPage(const char* name) const {
        CEfControl* control = Page()->EfGetControlByName(name);
        CEfWindowLayer* shown = Container()->GetPage(Host()->GetCurrentPage());
        return control || !shown ? control : shown->EfGetControlByName(name);
    }
    CEfControl* Control(const char* name) const {
        CEfControl* control = OnPage(name);
        return control ? control : ToolBar()->EfGetControlByName(name);
    }
    tagHfcPoint PointOf(const char* name, int dx = 0, int dy = 0) const {
        CEfControl* control = Control(name);
        EXPECT_NE(control, nullptr) << name;
        if (!control) return {0, 0};
        const tagHfcRect& r = control->GetHfcControl()->GetRect();
        const bool onPage = OnPage(name) != nullptr;
        return {(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy + (onPage ? kPageTop : 0)};
    }
    int ValueOf(const char* name) const { return Control(name)->GetValue(); }
    bool IsEnabled(const char* name) const { return Control(name)->GetHfcControl()->IsEnabled(); }

    void Click(const char* name, int modifiers = 0) {
        const tagHfcPoint p = PointOf(name);
        m_pScreen->Click(Win(), p.x, p.y, 1, modifiers);
        Tick();
    }
    void RightClick(const char* name) {
        const tagHfcPoint p = PointOf(name);
        m_pScreen->Click(Win(), p.x, p.y, 2);
        Tick();
    }
    void Press(const char* name) {
        const tagHfcPoint p = PointOf(name);
        m_pScreen->MoveInWindow(Win(), p.x, p.y);
        m_pScreen->PressButton(1);
    }
    void Release() { m_pScreen->ReleaseButton(1); }
    void Wheel(const char* name, int delta) {
        const tagHfcPoint p = PointOf(name);
        m_pScreen->MoveInWindow(Win(), p.x, p.y);
        m_pScreen->Wheel(1, delta);
        Tick();
    }
    void Return() {
        m_pScreen->TypeKey(0xFF0D, 13);
        Tick();
    }
    // A letter held with modifiers, as the window system takes it: the menu bar's shortcut of that
    // key first, and the window gets the key when no enabled item took it.
    void Chord(char letter, int modifiers) {
        const char key[2] = {letter, 0};
        if (!m_pApp->GetMenuBar()->PressShortcut(key, modifiers))
            m_pScreen->TypeKey(uint32_t(letter), uint32_t(letter), modifiers);
        Tick();
    }

    // The window's screen point of a window point.
    tagHfcPoint ScreenPoint(tagHfcPoint p) const {
        const tagHfcRect content = Win()->GetContentRect();
        return {content.left + p.x, content.top + p.y};
    }
    // A file dragged from elsewhere and dropped at a window point; the drop's effect.
    int DropFiles(tagHfcPoint at, const std::vector<std::string>& paths, int modifiers = 0) {
        std::vector<tagHfcDragRecord> records;
        for (size_t i = 0; i < paths.size(); ++i) {
            tagHfcDragRecord record;
            record.type = CHfcDragFlavor::kTypeFile;
            record.path = paths[i];
            record.item = int32_t(i);
            records.push_back(record);
        }
        const tagHfcPoint s = ScreenPoint(at);
        m_pScreen->DragMoveTo(s.x, s.y, records, modifiers);
        return m_pScreen->DragDrop(s.x, s.y, records, modifiers);
    }
    // The user's hand in a drag the program starts: it carries the drag to the window point and
    // drops it there. The system's drag takes the pointer from the program first, as a toolkit's
    // does (its grab breaks the program's).
    void DragWillDropAt(tagHfcPoint at, int modifiers = 0) {
        m_pScreen->SetDragScript([this, at, modifiers](CHfcDragFlavor& flavor, int, int) {
            m_pScreen->BreakGrab();
            const auto records = CHfcHeadlessWindowBackend::RecordsOf(flavor);
            const tagHfcPoint s = ScreenPoint(at);
            m_pScreen->DragMoveTo(s.x, s.y, records, modifiers);
            return m_pScreen->DragDrop(s.x, s.y, records, modifiers);
        });
    }
    // Presses on a control and moves far enough for a drag, which the script then carries on.
    void DragFrom(const char* name) {
        const tagHfcPoint p = PointOf(name);
        m_pScreen->MoveInWindow(Win(), p.x, p.y);
        m_pScreen->PressButton(1);
        m_pScreen->MoveInWindow(Win(), p.x + 8, p.y + 2);
        m_pScreen->ReleaseButton(1);
        Tick();
    }

    // The message keys shown so far.
    std::vector<int> Keys() const { return ShownMessageKeys(*m_pDialogs); }
    uint32_t Pixel(int x, int y) const { return Win()->GetScreen().GetPixel(x, y); }
    std::string Title() const { return Win()->GetTitle(); }

    // A bank's settings and audio as one image, for comparing banks.
    static std::vector<uint8_t> Image(CT2840SampleData* sample) {
        std::vector<uint8_t> image(size_t(sample->GetBlockSize()));
        if (!sample->GetBlockData(image.data(), int(image.size()), 0)) image.clear();
        return image;
    }
    // Fills a bank with a one-shot stereo ramp that starts at seed, frames long.
    static void FillBank(CT2840SampleData* sample, int frames, int seed) {
        sample->Clear();
        sample->SetSampleType(0);
        for (int i = 0; i < frames; ++i) {
            sample->SetAudioData(i, 0, (seed + i * 7) % 20000);
            sample->SetAudioData(i, 1, -((seed + i * 5) % 20000));
        }
        sample->SetLoadedSampleFrameLength(frames);
    }

    CTestExceptionDisplay m_cErrors;  // the program's start shows them in its message boxes
    CHfcHeadlessDialogBackend* m_pDialogs = nullptr;
    CHfcHeadlessMenuBackend* m_pMenus = nullptr;
    std::unique_ptr<CVirtualMidiScope> m_pScope;
    std::unique_ptr<CSimulatedZq7Unit> m_pUnit;
    std::unique_ptr<CT2840Application> m_pApp;
};
