#include "app/shell/T2840Host.h"

#include <algorithm>
#include <new>

#include "app/audio/T2840AudioEngine.h"
#include "app/core/T2840FontManager.h"
#include "app/core/T2840PreferencesData.h"
#include "app/core/T2840ResourceManager.h"
#include "app/core/T2840StringTable.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840ClipboardTypeManager.h"
#include "app/data/T2840DataManager.h"
#include "app/data/T2840UndoHistory.h"
#include "app/midi/T2840MidiManager.h"
#include "app/screens/T2840AboutWindow.h"
#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840DocumentKeeper.h"
#include "framework/data/EfData.h"
#include "framework/ui/EfMenuBar.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcMenuBar.h"

namespace {

// Message type 4: the document's modified flag was set or cleared.
constexpr int kMessageModified = 4;

}  // namespace

CT2840Host::CT2840Host(bool isPlugin) : CT2840HostState(isPlugin) {
    SetMyNameText("T2840Host");
    T2840RegisterHost(this, true);
}

CT2840Host::~CT2840Host() {
    // A host deleted without Destroy() still lets go of its services.
    if (m_bCreated) CT2840Host::OnDestroy();
    T2840RegisterHost(this, false);
}

bool CT2840Host::OnCreate() {
    // Each step's result is ignored: a service that does not start leaves a host that still runs.
    ClearListener();

    // The process-wide managers. The bitmap resource manager only lists the names (each picture
    // is decoded on first use); the font manager, which needs it, decodes the three glyph strips.
    // Only a reference that was taken is given back at the end, so a manager that did not start
    // never costs another user its own.
    m_bResources = CT2840ResourceManager::CreateInstance() != nullptr;
    m_bFonts = CT2840FontManager::CreateInstance() != nullptr;
    m_bClipboardTypes = CT2840ClipboardTypeManager::CreateInstance() != nullptr;
    m_bStringTable = CT2840StringTable::CreateInstance() != nullptr;

    // The data manager and the one document, under the manager's first id.
    if (auto* dataManager = new (std::nothrow) CT2840DataManager) {
        m_pDataManager = dataManager;
        if (dataManager->Create()) {
            const uint32_t id = dataManager->GetNextId();
            if (dataManager->AddData(id)) m_iDataId = int32_t(id);
        }
    }

    // The document's file dialogs, which remember its file.
    m_pAllDataIO = new (std::nothrow) CT2840AllDataIO;

    m_pPreferences = new (std::nothrow) CT2840PreferencesData;
    if (m_pPreferences) m_pPreferences->Create();

    m_pFileLockGuard = new (std::nothrow) CEfCriticalSection("HostFileLock");

    // The MIDI manager, with the client "ZQ7+ MIDI"; without a MIDI service it lists no ports.
    m_pMidiManager = new (std::nothrow) CT2840MidiManager;
    if (m_pMidiManager) m_pMidiManager->Create();

    // The preview engine; without a sound device it goes on silently. The sound system's probing
    // waits until the window is on the screen (SetUpDeferredServices).
    m_pAudioEngine = new (std::nothrow) CT2840AudioEngine;
    if (m_pAudioEngine) {
        tagEfAudioEngineFormat format{48000, 2, 16, 4};
        m_pAudioEngine->CreateDeferred(format, m_pPreferences ? m_pPreferences->GetAudioBufferSize()
                                                              : CT2840AudioEngine::kDefaultBufferSize);
    }

    if (m_pPreferences) {
        m_iWindowX = m_pPreferences->GetWindowX();
        m_iWindowY = m_pPreferences->GetWindowY();
    }

    // The menu bar object comes last (SetMenuBar binds it).
    m_pMenuBar = new (std::nothrow) CEfMenuBar;

    // The preview reports reach the listeners on the main thread through this timer.
    m_pRelayLoop = HfcGetEventLoop();
    if (m_pRelayLoop)
        m_uRelayTimer = m_pRelayLoop->InstallTimer(uint32_t(GetTimerInterval()), [this] {
            RelayPreviewReports();
            ShowHistoryShortage();
        });

    // The history starts from the document as it is made, before any file given is opened.
    ResetUndoHistory();

    m_bCreated = true;
    return true;
}

void CT2840Host::OnDestroy() {
    if (!m_bCreated) return;
    m_bCreated = false;

    // The About window draws with the managers' pictures and fonts: it goes before them.
    if (m_pAboutWindow) {
        CT2840AboutWindow* window = m_pAboutWindow;
        m_pAboutWindow = nullptr;
        window->Destroy();
    }

    SetMenuBar(nullptr);
    EfRelease(m_pMenuBar);

    if (m_pPreferences) {
        m_pPreferences->SetWindowX(m_iWindowX);
        m_pPreferences->SetWindowY(m_iWindowY);
    }

    if (m_pAudioEngine) {
        m_pAudioEngine->Stop();
        m_pAudioEngine->Destroy();
        EfRelease(m_pAudioEngine);
    }
    if (m_pMidiManager) {
        m_pMidiManager->Destroy();
        m_pMidiManager->Release();
        m_pMidiManager = nullptr;
    }
    // With the engine gone no report can come in, so the relay stops after it.
    if (m_pRelayLoop && m_pRelayLoop == HfcGetEventLoop()) m_pRelayLoop->RemoveTimer(m_uRelayTimer);
    m_pRelayLoop = nullptr;
    m_uRelayTimer = 0;
    m_uPreviewReports = 0;

    EfRelease(m_pFileLockGuard);

    delete m_pAllDataIO;
    m_pAllDataIO = nullptr;

    EfRelease(m_pPreferences);

    if (m_pDataManager) {
        m_pDataManager->Destroy();
        m_pDataManager->Release();
        m_pDataManager = nullptr;
    }
    m_iDataId = -1;

    if (m_bStringTable) CT2840StringTable::DestroyInstance();
    if (m_bClipboardTypes) CT2840ClipboardTypeManager::DestroyInstance();
    // The fonts point into the bitmaps: the font manager goes first.
    if (m_bFonts) CT2840FontManager::DestroyInstance();
    if (m_bResources) CT2840ResourceManager::DestroyInstance();
    m_bStringTable = m_bClipboardTypes = m_bFonts = m_bResources = false;
}

void CT2840Host::SetUpDeferredServices() {
    if (m_pAudioEngine) m_pAudioEngine->SetUp();
    if (m_pKeeper) m_pKeeper->OnMainWindowShown();
}

CHfcWindow* CT2840Host::GetDialogParent() const {
    return m_pMainWindow;
}

void CT2840Host::EnableFileDrops(bool enable) {
    if (m_pMainWindow) m_pMainWindow->SetDragReceiveEnable(enable);
}

void CT2840Host::SetMainWindow(CT2840MainWindow* window) {
    m_pMainWindow = window;
    // The window shows the menu bar: the host's menu bar object works on it from here.
    if (window && window->GetMenuBar()) SetMenuBar(window->GetMenuBar());
}

void CT2840Host::SetMenuBar(CHfcMenuBar* menuBar) {
    if (m_pPlatformMenuBar) {
        if (m_pPlatformMenuBar->GetListener() == this) m_pPlatformMenuBar->SetListener(nullptr);
        m_pPlatformMenuBar = nullptr;
        // The object holds the bar's items, which go with the bar: a fresh one holds nothing.
        if (m_pMenuBar && m_pMenuBar->IsBound()) {
            EfRelease(m_pMenuBar);
            m_pMenuBar = new (std::nothrow) CEfMenuBar;
        }
    }
    if (!menuBar || !m_pMenuBar || !m_pMenuBar->Create(menuBar->GetMenuBarHandle())) return;
    m_pPlatformMenuBar = menuBar;
    menuBar->SetListener(this);
}

const char* CT2840Host::GetFileName() const {
    return m_pAllDataIO ? m_pAllDataIO->GetFileName() : "Untitled";
}

void CT2840Host::GetWindowPosition(int& x, int& y) const {
    x = m_iWindowX;
    y = m_iWindowY;
}

void CT2840Host::OnWindowPositionChanged(int x, int y) {
    m_iWindowX = x;
    m_iWindowY = y;
}

CEfData* CT2840Host::GetDocument() const {
    return m_pDataManager && m_iDataId != -1 ? m_pDataManager->GetData(uint32_t(m_iDataId)) : nullptr;
}

CT2840AllData* CT2840Host::GetAllData() const {
    return dynamic_cast<CT2840AllData*>(GetDocument());
}

bool CT2840Host::IsModified() const {
    CEfData* document = GetDocument();
    return document && document->IsModified();
}

void CT2840Host::SetModified(bool modified) {
    if (CEfData* document = GetDocument()) {
        NoteModified(modified, tagT2840Touched::All());
        ShowModified(document, modified);
    }
}

void CT2840Host::NoteChange(const tagT2840Touched& touched) {
    if (CEfData* document = GetDocument(); document && NoteModified(true, touched))
        ShowModified(document, true);
}

void CT2840Host::ShowModified(CEfData* document, bool modified) {
    document->SetModified(modified);
    if (m_pKeeper) m_pKeeper->OnDocumentModified(modified);
    // The main window shows the mark when message 4 reaches it.
    SendMessage(EfMakeMessage(kMessageModified, -1, -1, -1, -1));
}

void CT2840Host::SetDialogShown(bool shown) {
    bool was = false;
    {
        CEfAutoLock guard(m_pFileLockGuard);
        was = m_bDialogShown;
        m_bDialogShown = shown;
    }
    // A signal to quit that comes meanwhile waits for the dialog or the operation to end.
    if (CHfcEventLoop* loop = HfcGetEventLoop(); loop && shown != was) {
        if (shown)
            loop->BeginQuitHold();
        else
            loop->EndQuitHold();
    }
    // No window is closed from the menu while a dialog is up.
    if (m_pMenuBar) m_pMenuBar->EnableItem(HfcFourCC("clos"), 0, !shown);
}

void CT2840Host::NotePreviewReport(uint32_t report) {
    // One atomic or: no lock, no allocation, and a report repeated before the relay runs is kept once.
    m_uPreviewReports.fetch_or(report, std::memory_order_release);
}

void CT2840Host::SamplePreviewStart() {
    NotePreviewReport(kPreviewStart);
}
void CT2840Host::SamplePreviewFinish() {
    NotePreviewReport(kPreviewFinish);
}
void CT2840Host::SamplePreviewLooped() {
    NotePreviewReport(kPreviewLooped);
}

void CT2840Host::RelayPreviewReports() {
    const uint32_t reports = m_uPreviewReports.exchange(0, std::memory_order_acquire);
    if (reports & kPreviewStart) TellListeners(&CT2840HostListener::OnHostSamplePreviewPlayStart);
    if (reports & kPreviewFinish) TellListeners(&CT2840HostListener::OnHostSamplePreviewPlayFinish);
    if (reports & kPreviewLooped) TellListeners(&CT2840HostListener::OnHostSamplePreviewPlayLooped);
}

void CT2840Host::SendMessage(tagEfMessage message) {
    if (CEfMessageManager* manager = GetMessageManager()) manager->SendMessage(message, nullptr);
}
