#pragma once

#include <memory>

#include "framework/core/EfApplication.h"
#include "platform/core/HfcTypes.h"

class CHfcMenuBar;
class CT2840Host;
class CT2840MainWindow;
class CT2840RecoveryKeeper;

// The application: its host, menu bar and main window, and the menu commands' table.
class CT2840Application : public CEfApplication {
public:
    CT2840Application();
    ~CT2840Application() override;

    // Creates the host and its services, then starts the framework application.
    bool InitInstance() override;
    // Every command of the table is answered as handled; it is ignored while a dialog is shown or a
    // control holds the mouse, else it runs the host's operation. Other commands are not handled.
    int OnMacCommand(int command) override;
    // Enters the movie framework, loads the menu bar and shows the main window. Always true.
    bool OnInitInstance() override;
    // Main window, menu bar, movie framework, then the host go, in that order.
    void OnExitInstance() override;
    // Quits as the quit command does. Answers true.
    bool OnApplicationQuit() override;
    // With nothing to lose (the document not modified), closes every dialog as its Cancel would,
    // and any that comes up before the quit, so that the quit is carried out at once; a modified
    // document keeps the request waiting for the dialogs' end and its save question.
    void OnApplicationQuitHeld() override;
    // Offers a document to the host.
    bool OnFileOpen(const char* path) override;
    using CEfApplication::OnFileOpen;

    virtual void LoadMenuBar();
    virtual void UnloadMenuBar();
    // The loaded menu bar, or null.
    CHfcMenuBar* GetMenuBar() const { return m_pMenuBar; }

    CT2840Host* GetT2840AppHost() const;
    // What keeps the unsaved document in a recovery copy and offers those ended editors left;
    // made with the host. Null while there is none.
    CT2840RecoveryKeeper* GetRecoveryKeeper() const { return m_pRecovery.get(); }

    // The main window's content size, and where a stored position puts the window on a display:
    // pulled back so that the whole window, its menu bar of the given height above the content
    // included, fits, and never above or left of the display.
    static constexpr int kMainWindowWidth = 700;
    static constexpr int kMainWindowHeight = 526;
    static void PlaceMainWindow(const tagHfcRect& display, int menuBarHeight, int* x, int* y);

private:
    // The keeper ends before the host it keeps the document of.
    void StopRecovery();

    CT2840MainWindow* m_pMainWindow = nullptr;  // owned
    CHfcMenuBar* m_pMenuBar = nullptr;          // owned
    std::unique_ptr<CT2840RecoveryKeeper> m_pRecovery;
};

// The registered application as the application's class, or null.
CT2840Application* GetT2840Application();
