#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CHfcWindow;

// An application event as the window system hands it on: the class ('cmds' commands, 'keyb'
// keyboard), its kind, and for a command the command's four-character id.
struct tagHfcAppEvent {
    uint32_t m_uClass;
    uint32_t m_uKind;
    uint32_t m_uCommand;
};

// The platform layer's application: the event loop's run, command and keyboard event dispatch, and
// quit. The one application object derives from it.
class CHfcAppBase {
public:
    // The answers of the event handlers.
    static constexpr int kHandled = 0;
    static constexpr int kNotHandled = -9874;

    // The first application object constructed becomes the instance; later ones do not replace it.
    CHfcAppBase();
    virtual ~CHfcAppBase();
    CHfcAppBase(const CHfcAppBase&) = delete;
    CHfcAppBase& operator=(const CHfcAppBase&) = delete;

    virtual bool InitInstance();
    virtual void ExitInstance();
    // Installs the quit handler, starts the application, runs the event loop until it is ended and
    // shuts down. The arguments are the command line after the program's name: file paths, and
    // options starting with '-'. Answers the process's exit status: 1 when start-up failed (no
    // clean-up then), else 0.
    virtual int Run(const std::vector<std::string>& arguments);

    // Menu command hooks; all do nothing but quit, which ends the event loop.
    virtual void OnCommandPreferences() {}
    virtual void OnCommandFileNew() {}
    virtual void OnCommandFileOpen() {}
    virtual void OnCommandFileClose() {}
    virtual void OnCommandFileSave() {}
    virtual void OnCommandFileSaveAs() {}
    virtual void OnCommandFileQuit();
    virtual void OnCommandEditUndo() {}
    virtual void OnCommandEditCut() {}
    virtual void OnCommandEditCopy() {}
    virtual void OnCommandEditPaste() {}
    virtual void OnCommandEditClear() {}
    virtual void OnCommandEditSelectAll() {}

    // The platform's quit request: the command quit. Answers 0.
    virtual int OnMacQuit();
    // A menu command by its id: kHandled or kNotHandled.
    virtual int OnMacCommand(int command);
    // The application event handler: 'cmds' and 'keyb' go on by kind, anything else is not handled.
    int OnMacEvent(const tagHfcAppEvent& event);
    virtual int OnMacEventCommand(const tagHfcAppEvent& event, uint32_t kind);
    virtual int OnMacEventKeyboard(const tagHfcAppEvent& event, uint32_t kind);
    virtual int OnMacEventCommandProcess(const tagHfcAppEvent& event);
    virtual int OnMacEventCommandUpdateStatus(const tagHfcAppEvent&) { return kNotHandled; }
    virtual int OnMacEventKeyboardRawKeyDown(const tagHfcAppEvent&) { return kNotHandled; }
    virtual int OnMacEventKeyboardRawKeyRepeat(const tagHfcAppEvent&) { return kNotHandled; }
    virtual int OnMacEventKeyboardRawKeyUp(const tagHfcAppEvent&) { return kNotHandled; }
    virtual int OnMacEventKeyboardRawKeyModifiersChanged(const tagHfcAppEvent&) { return kNotHandled; }
    virtual int OnMacEventKeyboardHotKeyPressed(const tagHfcAppEvent&) { return kNotHandled; }
    virtual int OnMacEventKeyboardHotKeyReleased(const tagHfcAppEvent&) { return kNotHandled; }

    // The platform layer's quit handler, run when the process is asked to stop (SIGINT, SIGTERM,
    // SIGHUP) until the application installs its own.
    int OnMacQuitApplication() { return OnMacQuit(); }

    CHfcWindow* GetMainWindow() const { return m_pMainWindow; }
    void SetMainWindow(CHfcWindow* window) { m_pMainWindow = window; }
    // The command line given to Run() (tests that start the application step by step set it here).
    const std::vector<std::string>& GetArguments() const { return m_aArguments; }
    void SetArguments(const std::vector<std::string>& arguments) { m_aArguments = arguments; }

    static CHfcAppBase* GetInstance() { return sm_pInstance; }

    // The eight events the application handler receives: 'cmds' kinds 1 and 2, 'keyb' kinds 1 to 6.
    static const tagHfcAppEvent sm_amMacEventList[8];

private:
    static CHfcAppBase* sm_pInstance;

    CHfcWindow* m_pMainWindow = nullptr;  // not owned
    std::vector<std::string> m_aArguments;
};
