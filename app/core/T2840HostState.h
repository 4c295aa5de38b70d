#pragma once

#include <cstdint>
#include <vector>

#include "app/core/T2840DocumentPartNumbers.h"
#include "app/core/T2840HostAccess.h"
#include "app/core/T2840HostListener.h"
#include "framework/core/EfHost.h"

class CEfCriticalSection;
class CHfcWindow;
class CT2840AudioEngine;
class CT2840MidiManager;
class CT2840PreferencesData;

// What every room of the program has of the application's host: the user-interface state several
// screens share, the listeners that follow it, the file lock and the dialog guard's flag, the
// services the host owns, and the operations the screens start. The operations are carried out by
// the host of the shell, which alone knows the windows and dialogs they open.
class CT2840HostState : public CEfHost {
public:
    explicit CT2840HostState(bool isPlugin) : CEfHost(isPlugin) {}

    CT2840PreferencesData* GetPreferencesData() const { return m_pPreferences; }
    // The preview engine, made at start-up and kept for the whole run.
    CT2840AudioEngine* GetAudioEngine() const { return m_pAudioEngine; }
    CT2840MidiManager* GetMidiManager() const { return m_pMidiManager; }
    // The window the program's dialogs, choosers and alerts are opened over: the main window, or
    // null while there is none.
    virtual CHfcWindow* GetDialogParent() const = 0;

    // Listeners, in registration order; not owned.
    void AddListener(CT2840HostListener* listener);
    void DeleteListener(CT2840HostListener* listener);
    void ClearListener() { m_aListeners.clear(); }
    // The first listener whose GetHostMenuTarget() is page, or null.
    CT2840HostListener* GetPageListener(int page) const;

    // The setters ignore values out of range (negative ones too). The page setters ask every
    // listener first; any one of them may refuse.
    int GetCurrentPage() const { return m_iCurrentPage; }
    void SetCurrentPage(int page);
    int GetCurrentSampleBank() const { return m_iCurrentSampleBank; }
    void SetCurrentSampleBank(int bank);
    int GetCurrentGlobalPage() const { return m_iCurrentGlobalPage; }
    void SetCurrentGlobalPage(int subPage);
    int GetCurrentExtCtrlPage() const { return m_iCurrentExtCtrlPage; }
    void SetCurrentExtCtrlPage(int page);
    int GetCurrentExtCtrlController() const { return m_iCurrentExtCtrlController; }
    // Shows the controller's page first; the controller is stored even when that was refused.
    void SetCurrentExtCtrlController(int controller);

    // The document's modified flag; false without a document.
    virtual bool IsModified() const = 0;
    // The document's file name; "Untitled" while it has none.
    virtual const char* GetFileName() const = 0;
    // The name the next step of the history takes ("Import", "Paste"); kept until a step is taken.
    virtual void NameNextStep(const char* name) = 0;
    // A change of the document by the operation named: NameNextStep(step), then NoteChange(touched).
    virtual void MarkChanged(const char* step, const tagT2840Touched& touched) = 0;
    // A change the user made to the parts of the document it names: a step of the history and the
    // modified mark; one the history finds to have changed nothing makes neither.
    virtual void NoteChange(const tagT2840Touched& touched) = 0;
    // A step of what the document lost or gained without the user's edit (a bank converted to
    // 48 kHz by a save or a transmission), leaving the modified flag as it is.
    virtual void RecordConversion() = 0;

    // Guard file and MIDI operations against each other; read and written under "HostFileLock".
    void SetFileLock(bool lock);
    bool GetFileLock() const;
    bool IsDialogShown() const;
    virtual void SetDialogShown(bool shown) = 0;
    // Whether the main window takes dropped files: not while a dialog holds the guard.
    virtual void EnableFileDrops(bool enable) = 0;

    bool IsMovieFrameworkEntered() const { return m_bMovieFrameworkEntered; }
    void SetMovieFrameworkEntered(bool entered) { m_bMovieFrameworkEntered = entered; }

    // The preview engine's reports. Called on the audio thread: they only note the report, without
    // locking or allocating, and the listeners hear of it on the main thread.
    virtual void SamplePreviewStart() = 0;
    virtual void SamplePreviewFinish() = 0;
    virtual void SamplePreviewLooped() = 0;

    // The user's operations the screens start: from the tool bar, at the main window's close, at
    // its first showing and its moves, and for a file dropped on it.
    virtual void OnMenuFileOpen() = 0;
    virtual void OnMenuFileSaveAs() = 0;
    virtual void OnMenuReceiveAllData() = 0;
    virtual void OnMenuTransmitAllData() = 0;
    // True to go on: the document was not modified, was saved, or the user chose not to save.
    virtual bool InquirySaveChanges() = 0;
    // The quit's question was answered to go on.
    virtual void QuitAnswered() = 0;
    // Opens one given file by the kind its name tells; true when the file was taken.
    virtual bool OnOpenFile(const char* path) = 0;
    // What start-up leaves until the main window is on the screen.
    virtual void SetUpDeferredServices() = 0;
    virtual void OnWindowPositionChanged(int x, int y) = 0;

protected:
    // Two-phase change: every Changing call may refuse; then the value is stored and every Changed
    // call follows. The count is read before each call, so a listener added meanwhile is called too.
    bool ChangeWithListeners(int value, int32_t& field, bool (CT2840HostListener::*changing)(int),
                             void (CT2840HostListener::*changed)(int));
    void TellListeners(void (CT2840HostListener::*report)());

    std::vector<CT2840HostListener*> m_aListeners;
    CT2840PreferencesData* m_pPreferences = nullptr;
    CT2840MidiManager* m_pMidiManager = nullptr;
    CT2840AudioEngine* m_pAudioEngine = nullptr;
    CEfCriticalSection* m_pFileLockGuard = nullptr;
    int32_t m_iCurrentPage = 0;
    int32_t m_iCurrentSampleBank = 0;
    int32_t m_iCurrentGlobalPage = 1;
    int32_t m_iCurrentExtCtrlPage = 0;
    int32_t m_iCurrentExtCtrlController = 4;
    bool m_bFileLock = false;
    bool m_bDialogShown = false;
    bool m_bMovieFrameworkEntered = false;
};
