#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/EfWindow.h"

class CEfCriticalSection;
class CT2840MainContainer;

#if defined(__clang__)
#pragma clang diagnostic push
// The window is always made with its data id: this Create hides the framework's on purpose.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// The editor's one window: it holds the main container (the tool bar and the pages), keeps its
// title in step with the document's name and modified flag, turns its close box into the
// application's quit (after the save-changes question) and opens an all-data file dropped on it.
class CT2840MainWindow : public CEfWindow {
public:
    // The window's title when the document's name is put before it.
    static constexpr const char* kTitle = "ZQ7+ Editor";

    CT2840MainWindow();
    ~CT2840MainWindow() override;

    // Keeps the document's data id, then makes the framework window (OnCreate builds the content).
    virtual bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar, CEfWindowBase* parent, int dataId);
    bool Destroy() override { return CEfWindow::Destroy(); }
    // The container over the whole content, shown, then the title.
    bool OnCreate() override;
    // The layers leave without redraw, the container goes, then the framework's own.
    void OnDestroy() override;
    // The window's new place is kept for the next start.
    void OnMoved(int x, int y) override;
    // Quits the application once the save-changes question allows it; nothing while another dialog
    // or long operation runs. Answers false: the application's shut-down destroys the window.
    bool OnClose() override;
    // Message 4 rebuilds the title; message 6 with first argument 0 opens the dropped file.
    bool OnEfMessageReceived(CEfMessageManager* manager, tagEfMessage message,
                             CEfMessageManagerListener* sender) override;

    // An all-data file dragged over the window shows the move effect; anything else none.
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                      int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                   int* effect) override;
    // Takes the first all-data file of the drop and opens it once the drop has ended (message 6);
    // refused while another dropped file waits to be opened.
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                          int* effect) override;

    bool OnHfcEvent(const tagHfcEvent& event) override;
    // The page keys go through the pages and the Global page's sub-pages in turn, round the end.
    bool OnPageKey(int direction) override;
    // Once the window is first on the screen, the host sets up what start-up left for later.
    void OnFirstPaint() override;
    // The pages not shown yet (and the sub-pages the host names of each) are made in turn from
    // the loop, so that a first visit of a tab finds its page made (its pictures decoded) as a
    // later visit does.
    void PreparePagesLater();
    // The pictures in use, decoded for the zoom steps either side of the present one, a picture
    // an event from the loop once the pages are made.
    void DecodeAheadLater();
    // One piece of that work: a picture decoded ahead, or else a store let go cleared for the next
    // step; false when nothing was left to do.
    bool PrepareAheadOnce();

    // The zoom in quarters (4 is 100 %): the pictures are taken from the set drawn at the zoom
    // times the display's scale, every layer is drawn again at that scale and shown once, and the
    // window is asked to take the page's new size. False, the zoom as it was, when the window
    // cannot be drawn at it.
    bool SetZoom(int32_t quarters);
    int32_t GetZoom() const { return m_iZoom; }
    // The zoom held on a display of another scale.
    void OnWindowScaleChanged() override;

    // The document's name, " *" while it is modified, " - " and the program's name.
    void UpdateWindowTitle();
    // Opens the drop's first all-data file that opens through the host (each that fails leaves the
    // next to try; every file not taken is named on the standard error), then lets the next drop
    // in. Answers whether one was opened.
    bool OnDropFile();

    CT2840MainContainer* GetMainContainer() const { return m_pMainContainer; }
    int GetDataId() const { return m_iDataId; }
    bool IsDropPending() const;

    // The index of the drag's first file record whose name is that of an all-data file, or -1.
    static int FindAllDataFile(CHfcDragFlavor* flavor, std::string* path);

private:
    CT2840MainContainer* m_pMainContainer = nullptr;
    int32_t m_iDataId = 0;
    int32_t m_iZoom = tagHfcScale::kUnit;
    CEfCriticalSection* m_pFileDropLock;
    bool m_bDropPending = false;
    bool m_bPagesPrepared = false;
    bool m_bDecodingAhead = false;
    // Whether the window was ever at a zoom other than 100 %.
    bool m_bZoomUsed = false;
    // The device scales whose sets of pictures were found whole.
    std::vector<int32_t> m_aCheckedScales;
    std::vector<std::string> m_aDroppedFiles;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
