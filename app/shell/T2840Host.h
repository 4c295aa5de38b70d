#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/T2840HostState.h"
#include "app/shell/T2840RecentFiles.h"
#include "framework/core/EfMessageManager.h"
#include "platform/core/HfcFile.h"
#include "platform/ui/HfcMenuBarListener.h"

class CEfCriticalSection;
class CEfData;
class CEfMenuBar;
class CHfcMenuBar;
class CHfcWindow;
class CT2840AllData;
class CT2840AboutWindow;
class CT2840AllDataIO;
class CHfcEventLoop;
class CT2840AudioEngine;
class CT2840DocumentKeeper;
class CT2840MainWindow;
class CT2840MidiManager;
class CT2840PreferencesData;
class CT2840UndoHistory;

// The application's hub: it makes the services and the main window, keeps the document and its
// history, and carries out the user's operations with their windows and dialogs. What the rooms
// below the shell share of it is its CT2840HostState.
class CT2840Host : public CT2840HostState, public CHfcMenuBarListener {
public:
    explicit CT2840Host(bool isPlugin);
    ~CT2840Host() override;

    // Creates the services in order; a service that does not start leaves the rest running.
    bool OnCreate() override;
    void OnDestroy() override;
    // The timer period of every window of the program, in milliseconds.
    int GetTimerInterval() override { return 30; }

    CT2840MainWindow* GetMainWindow() const { return m_pMainWindow; }
    CHfcWindow* GetDialogParent() const override;
    // The About window once the user has asked for it (OnMenuAbout), else null.
    CT2840AboutWindow* GetAboutWindow() const { return m_pAboutWindow; }
    void SetMainWindow(CT2840MainWindow* window);
    // Sets up what start-up leaves until the main window is on the screen: the preview's sound
    // output (which the preview's first use sets up too, if it comes first).
    void SetUpDeferredServices() override;
    // The host's menu bar object: made by OnCreate, bound by SetMenuBar; null before and after.
    CEfMenuBar* GetMenuBar() const { return m_pMenuBar; }
    // Binds the menu bar object to the application's menu bar, whose menus opening and shortcuts
    // the host then hears of; null lets go of the bar before it goes. SetMainWindow does this for
    // a window that shows a menu bar.
    void SetMenuBar(CHfcMenuBar* menuBar);
    int GetDataId() const { return m_iDataId; }
    // The document the data manager holds under GetDataId(), or null.
    CT2840AllData* GetAllData() const;
    // The document's file name; "Untitled" while it has none.
    const char* GetFileName() const override;
    // The document's open and save dialogs, which remember its file; null before OnCreate.
    CT2840AllDataIO* GetAllDataIO() const { return m_pAllDataIO; }
    void GetWindowPosition(int& x, int& y) const;
    void OnWindowPositionChanged(int x, int y) override;

    // The document's modified flag; false without a document.
    bool IsModified() const override;
    // Sets the document's flag and sends message 4, changed or not. Set, it takes a step of the
    // history of what changed (named as NameNextStep said); cleared after a save, the document as
    // it is becomes the one saved in the history too.
    void SetModified(bool modified);
    // The name the next step takes ("Import", "Paste"); kept until a step is taken or ClearStepName.
    void NameNextStep(const char* name) override { m_pNextStepName = name; }
    void ClearStepName() { m_pNextStepName = nullptr; }
    // A change of the document by the operation named: NameNextStep(step), then NoteChange().
    void MarkChanged(const char* step, const tagT2840Touched& touched) override;
    // A change the user made to the parts of the document it names: a step of the history and the
    // modified mark, as SetModified(true) makes them (which names all); one the history finds to
    // have changed nothing makes neither.
    void NoteChange(const tagT2840Touched& touched) override;
    // A step of what the document lost or gained without the user's edit (a bank converted to
    // 48 kHz by a save or a transmission), leaving the modified flag as it is.
    void RecordConversion() override;
    // The history of changes, made with the preferences' bounds on first use; null without memory.
    CT2840UndoHistory* GetUndoHistory();
    // The document was replaced (New, Open): the history starts again from it.
    void ResetUndoHistory();
    // Undo and Redo of the Edit menu, and whether each would act now. While a field is typed into,
    // Undo gives the field back the text its typing began with instead.
    void OnMenuEditUndo();
    void OnMenuEditRedo();
    bool IsUndoEnabled(bool redo);

    void SetDialogShown(bool shown) override;
    void EnableFileDrops(bool enable) override;

    // The preview engine's reports. Called on the audio thread: they only note the report, without
    // locking or allocating, and the listeners hear of it on the main thread at the next tick of
    // the host's relay timer. Reports repeated before that tick are heard once.
    void SamplePreviewStart() override;
    void SamplePreviewFinish() override;
    void SamplePreviewLooped() override;

    // Sends message through the message manager with no sender.
    void SendMessage(tagEfMessage message);

    // The user's operations, started by the menu commands and the tool bar. Each does nothing while
    // another dialog or long operation runs; the file operations also wait for the file lock.
    void OnMenuFileNew();
    void OnMenuFileOpen() override;
    void OnMenuFileSave();
    void OnMenuFileSaveAs() override;
    void OnMenuReceiveAllData() override;
    void OnMenuTransmitAllData() override;
    void OnMenuEditCut();
    void OnMenuEditCopy();
    void OnMenuEditPaste();
    void OnMenuEditClear();
    // Open Recent's items: the file of the item opened as Open opens it (its save question first);
    // Clear Recent takes the all-data files off the desktop's list.
    void OnMenuOpenRecent(uint32_t command);
    void OnMenuClearRecent();
    // The File menu's recent files, noted by every open and save of an all-data file.
    CT2840RecentFiles& GetRecentFiles() { return m_mRecentFiles; }
    // Shows and activates the About window, made the first time and kept until the host goes.
    void OnMenuAbout();
    void OnMenuPreferences();
    // View: one zoom step in, one out, and back to 100 %; the step reached is kept in the settings.
    void OnMenuZoomIn();
    void OnMenuZoomOut();
    void OnMenuActualSize();
    // The zoom the main window starts at (quarters): the one chosen last, else the first start's
    // from the desktop's text size and the work area of the monitor the window comes back to.
    int32_t GetStartZoom(int pageWidth, int pageHeight) const;
    // Asks whether to save a modified document, then ends the event loop.
    void OnMenuQuit();
    // The quit's question was answered to go on (the document saved, or its changes given up):
    // the keeper of the document's copy hears that the document is left.
    void QuitAnswered() override;
    // What keeps a copy of the unsaved document: told of every change (SetModified), of the quit
    // (QuitAnswered) and of the main window on the screen. Not owned; null for none.
    void SetDocumentKeeper(CT2840DocumentKeeper* keeper) { m_pKeeper = keeper; }
    // Opens the all-data file at copy as the document, as a recovered one: after the save-changes
    // question, modified, and saving to path as a file of that identity when it was last opened or
    // saved (so that a Save first asks when it changed since), or untitled when path is empty.
    // The caller holds the dialog guard. True when the document took it.
    bool OpenRecoveredDocument(const char* copy, const std::string& path, const tagHfcFileIdentity& identity);
    // Opens one given file by the kind its name tells: an all-data file (after the save-changes
    // question), a sample into the current bank, global data or program memories into the
    // document. True when the file was taken.
    bool OnOpenFile(const char* path) override;
    // True to go on: the document was not modified, was saved, or the user chose not to save.
    bool InquirySaveChanges() override;
    // The confirmations before a transmission, each under its own dialog guard; false without
    // asking when another dialog holds the guard, and false for No.
    bool isTransmitMacOSX7();
    bool isTransmitAllData();

    // Whether a field of the main window is being typed into.
    bool IsTextEditing() const;
    // Ends the typing in the main window's fields as a click elsewhere does: what was typed is
    // committed. The operations that use the document's data call it before they read it.
    void EndTextEdit();

    // Before the menu bar opens (or a shortcut is matched): enables the Edit items as the page
    // and the clipboard allow.
    void OnPopupMenuBar();
    void OnHfcMenuBarTracking(CHfcMenuBar*) override { OnPopupMenuBar(); }
    // Whether the Edit command ('cut ', 'copy', 'past', 'clea') is enabled in the current state:
    // never while a field is typed into, when the commands would act on the page's data instead.
    bool IsEditCommandEnabled(uint32_t command) const;

private:
    // The main window at the zoom (quarters), which the settings keep when it was drawn at it.
    void ZoomTo(int32_t quarters);
    enum : uint32_t { kPreviewStart = 1, kPreviewFinish = 2, kPreviewLooped = 4 };

    void NotePreviewReport(uint32_t report);
    void RelayPreviewReports();
    CEfData* GetDocument() const;
    // A question with Yes and No (message key, caution style); true only for Yes. When ask is
    // false the answer is Yes without asking.
    bool AskConfirmation(unsigned key, bool ask);
    // Sends message type with no arguments.
    void SendSimpleMessage(int type);
    // The Edit command of the current page's listener.
    void RunEditCommand(void (CT2840HostListener::*command)());
    // After an all-data file replaced the document: its name, the modified mark, the pages.
    void DocumentOpened();
    // The two save operations, which differ only in asking for a name.
    void SaveDocument(bool askName);
    // The document's file goes on the desktop's list of recent files.
    void NoteRecentDocument();

    CT2840RecentFiles m_mRecentFiles;
    CT2840MainWindow* m_pMainWindow = nullptr;
    CT2840AboutWindow* m_pAboutWindow = nullptr;  // owned; destroying it deletes it
    CEfMenuBar* m_pMenuBar = nullptr;
    CHfcMenuBar* m_pPlatformMenuBar = nullptr;  // the application's, while bound
    CT2840AllDataIO* m_pAllDataIO = nullptr;
    int32_t m_iDataId = -1;
    int32_t m_iWindowX = 0;
    int32_t m_iWindowY = 0;
    bool m_bCreated = false;
    bool m_bResources = false;
    bool m_bFonts = false;
    bool m_bClipboardTypes = false;
    bool m_bStringTable = false;

    // Undo or Redo: shows the step's place, stops a preview of a bank it changed, reloads the pages
    // and sets the modified mark as the history says.
    void UndoOrRedo(bool redo);
    // The Undo and Redo items: named after their steps, enabled as IsUndoEnabled says.
    void UpdateUndoItems();
    // The history's side of SetModified, for a change of the parts touched; false for a change the
    // history found to change nothing.
    bool NoteModified(bool modified, const tagT2840Touched& touched);
    void ShowModified(CEfData* document, bool modified);
    // A history emptied for want of memory is told: at once on the standard error, and in an
    // alert once the operation under way and the mouse are done (from the relay's timer).
    void NoteHistoryShortage();
    void ShowHistoryShortage();

    std::unique_ptr<CT2840UndoHistory> m_pHistory;
    CT2840DocumentKeeper* m_pKeeper = nullptr;
    const char* m_pNextStepName = nullptr;
    bool m_bApplyingHistory = false;
    bool m_bHistoryShortageToShow = false;

    std::atomic<uint32_t> m_uPreviewReports{0};
    CHfcEventLoop* m_pRelayLoop = nullptr;
    uint32_t m_uRelayTimer = 0;
};

// The application's host as the application's class, or null. Every host state the program
// makes is this host.
inline CT2840Host* GetT2840Host() {
    return static_cast<CT2840Host*>(GetT2840HostState());
}
