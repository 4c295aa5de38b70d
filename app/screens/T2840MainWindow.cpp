#include "app/screens/T2840MainWindow.h"

#include <algorithm>
#include <new>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840HostState.h"
#include "app/core/T2840ShippedResources.h"
#include "app/data/T2840AllDataIO.h"
#include "app/screens/T2840MainContainer.h"
#include "app/screens/T2840WindowIcon.h"
#include "framework/core/EfFileList.h"
#include "framework/core/EfObject.h"
#include "framework/core/EfResourceManager.h"
#include "framework/data/EfFileIO.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcResourceFile.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcWindowBackend.h"

namespace {

// The messages the window acts on.
constexpr int kMessageModified = 4;
constexpr int kMessageFileDropped = 6;

// The event the window posts to itself to set up what start-up left for later.
constexpr uint32_t kDeferredServicesEventClass = HfcFourCC("Zsrv");
// One page not shown yet made, then the next, after the first frame.
constexpr uint32_t kPreparePageEventClass = HfcFourCC("Zpge");
// One picture of the neighbouring zoom steps decoded, then the next, once the pages are made.
constexpr uint32_t kDecodeAheadEventClass = HfcFourCC("Zdec");

// The longest file name taken from a dropped file's path.
constexpr size_t kMaxDroppedName = 256;

}  // namespace

CT2840MainWindow::CT2840MainWindow()
    : m_pFileDropLock(new (std::nothrow) CEfCriticalSection("FileDropped")) {}

CT2840MainWindow::~CT2840MainWindow() {
    EfRelease(m_pFileDropLock);
}

bool CT2840MainWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                              CHfcMenuBar* menuBar, CEfWindowBase* parent, int dataId) {
    m_iDataId = dataId;
    // The menu items' enabling is brought up to date before a menu opens by the host, which
    // listens to the menu bar itself.
    return CEfWindow::Create(title, x, y, width, height, attributes, menuBar, parent);
}

bool CT2840MainWindow::OnCreate() {
    const bool created = CEfWindow::OnCreate();
    m_pMainContainer = new (std::nothrow) CT2840MainContainer;
    if (m_pMainContainer) {
        if (m_pMainContainer->Create(0, 0, GetWidth(), GetHeight(), this, m_iDataId)) {
            EfAddLayer(m_pMainContainer, false);
            m_pMainContainer->Show(true);
        } else {
            delete m_pMainContainer;
            m_pMainContainer = nullptr;
        }
    }
    // Drops reach the window (an all-data file) and the pages (sample files, banks).
    SetDragReceiveEnable(true);
    UpdateWindowTitle();
    T2840SetWindowIcon(this);
    return created;
}

void CT2840MainWindow::OnDestroy() {
    PreDestroy();
    EfRemoveAllLayers(false);
    if (m_pMainContainer) {
        m_pMainContainer->Destroy();
        delete m_pMainContainer;
        m_pMainContainer = nullptr;
    }
    // The stores kept for the zoom's steps go with the window's layers.
    if (m_bZoomUsed) CHfcBmp::KeepLetGoStores(false);
    CEfWindow::OnDestroy();
}

bool CT2840MainWindow::SetZoom(int32_t quarters) {
    if (quarters <= 0) return false;
    // Pictures are drawn for displays up to the largest drawn scale; beyond it the toolkit
    // stretches them.
    const int32_t windowScale = HfcDrawnWindowScale();
    const tagHfcScale device{quarters * windowScale}, before = GetDeviceScale();
    CEfResourceManager* resources = CEfResourceManager::GetInstance();
    if (!(device == before)) {
        // A set of pictures is looked at once, the first time a step takes it: one with files
        // missing is not shown with blanks, each missing file is named.
        if (std::find(m_aCheckedScales.begin(), m_aCheckedScales.end(), device.iQuarters) ==
            m_aCheckedScales.end()) {
            if (!HfcCheckResources(T2840ShippedScaledSet(device))) return false;
            m_aCheckedScales.push_back(device.iQuarters);
        }
        // The pictures first: the layers draw themselves again with them.
        if (resources) resources->SetScale(device);
        if (!SetDeviceScale(device)) {
            if (resources) resources->SetScale(before);
            return false;
        }
        TakeContentSize();
    }
    if (!m_bZoomUsed && (quarters != tagHfcScale::kUnit || quarters != m_iZoom)) {
        m_bZoomUsed = true;
        // From the first step the layers' stores are kept for the next.
        CHfcBmp::KeepLetGoStores(true);
    }
    m_iZoom = quarters;
    // Once the zoom is in use, the steps either side are made ready while the user looks, so that
    // the next step only draws the page. Never zoomed, the window keeps only its own pictures:
    // those of two more steps would cost it twice their memory for nothing.
    if (resources && m_bZoomUsed) {
        std::vector<tagHfcScale> ahead;
        for (int direction : {1, -1}) {
            const int32_t step = HfcStepZoom(quarters, direction);
            if (step != quarters) ahead.push_back({step * windowScale});
        }
        resources->SetScalesAhead(ahead);
        if (m_bPagesPrepared) DecodeAheadLater();
    }
    return true;
}

void CT2840MainWindow::OnWindowScaleChanged() {
    const tagHfcScale before = GetDeviceScale();
    // Drawn again by the new scale; at the same one (the display beyond the drawn scales), as it is.
    if (!SetZoom(m_iZoom) || GetDeviceScale() == before) Update(nullptr);
}

void CT2840MainWindow::OnMoved(int x, int y) {
    if (CT2840HostState* host = GetT2840HostState()) host->OnWindowPositionChanged(x, y);
}

bool CT2840MainWindow::OnClose() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return false;
    // What is being typed is committed first, so that the question knows of it.
    LeaveAllTextEdit();
    CT2840HostState* host = GetT2840HostState();
    const bool quit = !host || host->InquirySaveChanges();
    CHfcEventLoop* loop = HfcGetEventLoop();
    // A signal to quit that came during the question was this quit's, as it is for the command.
    if (loop) loop->DropQuitRequest();
    if (!quit) return false;
    if (host) host->QuitAnswered();
    CEfWindow::OnClose();
    if (loop) loop->Quit();
    return false;
}

void CT2840MainWindow::OnFirstPaint() {
    // Posted, so that it runs once this frame has reached the screen.
    if (CHfcEventLoop* loop = HfcGetEventLoop())
        if (loop->PostEvent(HfcMakeEvent(kDeferredServicesEventClass, 1, GetEventTargetHandle()))) return;
    if (CT2840HostState* host = GetT2840HostState()) host->SetUpDeferredServices();
}

bool CT2840MainWindow::OnHfcEvent(const tagHfcEvent& event) {
    if (event.m_uClass == kDeferredServicesEventClass) {
        if (CT2840HostState* host = GetT2840HostState()) host->SetUpDeferredServices();
        PreparePagesLater();
        return true;
    }
    if (event.m_uClass == kPreparePageEventClass) {
        if (m_pMainContainer && m_pMainContainer->PrepareNextPage(true)) {
            PreparePagesLater();
        } else {
            // Every page's pictures are decoded: those of the steps either side come next.
            m_bPagesPrepared = true;
            DecodeAheadLater();
        }
        return true;
    }
    if (event.m_uClass == kDecodeAheadEventClass) {
        m_bDecodingAhead = false;
        if (PrepareAheadOnce()) DecodeAheadLater();
        return true;
    }
    return CEfWindow::OnHfcEvent(event);
}

void CT2840MainWindow::PreparePagesLater() {
    // One page an event, so that what the user does meanwhile waits for one page at most.
    if (CHfcEventLoop* loop = HfcGetEventLoop())
        loop->PostEvent(HfcMakeEvent(kPreparePageEventClass, 1, GetEventTargetHandle()));
}

bool CT2840MainWindow::PrepareAheadOnce() {
    CEfResourceManager* resources = CEfResourceManager::GetInstance();
    if (resources && resources->DecodeAhead()) return true;
    // Then the stores of the pages left at the last step are cleared for the next one.
    return m_bZoomUsed && CHfcBmp::ClearOneLetGoStore();
}

void CT2840MainWindow::DecodeAheadLater() {
    // One picture an event, as the pages are made; a run already under way is not doubled.
    if (m_bDecodingAhead) return;
    if (CHfcEventLoop* loop = HfcGetEventLoop())
        m_bDecodingAhead = loop->PostEvent(HfcMakeEvent(kDecodeAheadEventClass, 1, GetEventTargetHandle()));
}

bool CT2840MainWindow::OnPageKey(int direction) {
    CT2840HostState* host = GetT2840HostState();
    if (!host) return false;
    // The pages in turn, the Global page once for each of its sub-pages, in the order their tabs
    // are drawn: the controllers' left of the settings'.
    struct tagStop {
        int page, subPage;
    };
    static constexpr tagStop kStops[] = {{0, -1}, {1, -1}, {2, 1}, {2, 0}};
    constexpr int count = int(sizeof kStops / sizeof kStops[0]);
    const int page = host->GetCurrentPage(), subPage = host->GetCurrentGlobalPage();
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (kStops[i].page == page && (kStops[i].subPage < 0 || kStops[i].subPage == subPage)) at = i;
    const tagStop& next = kStops[((at + (direction < 0 ? -1 : 1)) % count + count) % count];
    LeaveAllTextEdit();
    if (next.subPage >= 0) host->SetCurrentGlobalPage(next.subPage);
    host->SetCurrentPage(next.page);
    return true;
}

void CT2840MainWindow::UpdateWindowTitle() {
    CT2840HostState* host = GetT2840HostState();
    std::string title = host ? std::string(host->GetFileName()).substr(0, kMaxTitle) : "Untitled";
    const bool modified = host && host->IsModified();
    if (modified) title += " *";
    title += " - ";
    title += kTitle;
    SetTitle(title.c_str());
    SetModified(modified);
}

bool CT2840MainWindow::OnEfMessageReceived(CEfMessageManager*, tagEfMessage message,
                                           CEfMessageManagerListener*) {
    if (message.m_iType == kMessageModified) {
        UpdateWindowTitle();
    } else if (message.m_iType == kMessageFileDropped && message.m_iArg1 == 0) {
        OnDropFile();
    }
    return false;
}

namespace {
// Why a dropped file is not opened here, or null when it is an all-data file there to read.
const char* AllDataFileRefusal(const std::string& file) {
    const std::string name = ExtractFileName(file.c_str()).substr(0, kMaxDroppedName);
    if (!CT2840AllDataIO::CheckExtension(name.c_str())) return "left alone: not an all-data file";
    return CHfcFile::IsReadable(file.c_str()) ? nullptr : "could not be opened";
}
}  // namespace

int CT2840MainWindow::FindAllDataFile(CHfcDragFlavor* flavor, std::string* path) {
    if (!flavor) return -1;
    for (int i = 0; i < flavor->GetCount(); ++i) {
        std::string file;
        if (flavor->GetType(i) != CHfcDragFlavor::kTypeFile || !flavor->GetMacFSRef(i, &file)) continue;
        // A file that is not there to read is not taken: the drag's source hears so.
        if (AllDataFileRefusal(file)) continue;
        if (path) *path = file;
        return i;
    }
    return -1;
}

bool CT2840MainWindow::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* flavor, int, int, int,
                                                    int* effect) {
    if (effect) *effect = 0;
    if (FindAllDataFile(flavor, nullptr) < 0) return false;
    if (effect) *effect = 1;
    return true;
}

bool CT2840MainWindow::OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                 int modifiers, int* effect) {
    return OnHfcDragTrackingEnterWindow(drag, flavor, x, y, modifiers, effect);
}

bool CT2840MainWindow::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* flavor, int, int, int, int* effect) {
    if (effect) *effect = 0;
    CEfAutoLock lock(m_pFileDropLock);
    if (m_bDropPending) return false;
    if (FindAllDataFile(flavor, nullptr) < 0) return false;
    // All of the drop's files: the first all-data file that opens is taken, the others are named.
    m_aDroppedFiles = flavor->GetFilePaths();
    m_bDropPending = true;
    if (CEfMessageManager* manager = GetMessageManager())
        manager->SendMessage(EfMakeMessage(kMessageFileDropped, 0, -1, -1, -1), this);
    if (effect) *effect = 1;
    return true;
}

bool CT2840MainWindow::IsDropPending() const {
    CEfAutoLock lock(m_pFileDropLock);
    return m_bDropPending;
}

bool CT2840MainWindow::OnDropFile() {
    std::vector<std::string> files;
    {
        CEfAutoLock lock(m_pFileDropLock);
        if (!m_bDropPending) return false;
        files = m_aDroppedFiles;
    }
    // The host decides by the name what the file is and asks whether to save the changes; it
    // runs outside the lock.
    CT2840HostState* host = GetT2840HostState();
    const bool opened = CEfFileList::OpenFirst(files, AllDataFileRefusal, [host](const std::string& file) {
        return host && host->OnOpenFile(file.c_str());
    });
    CEfAutoLock lock(m_pFileDropLock);
    m_bDropPending = false;
    m_aDroppedFiles.clear();
    return opened;
}
