#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HfcApp.h"
#include "platform/core/HfcTypes.h"

class CEfHost;
class CHfcFile;

// The framework's application: owns the host, opens the documents it is given and answers quit
// requests.
class CEfApplication : public CHfcApp {
public:
    // Registers itself as the application (GetApplication()).
    CEfApplication();
    ~CEfApplication() override;

    // Starts the services, runs OnInitInstance, then installs the open-documents route (the file
    // paths of the command line, offered once the event loop runs) and the quit handler.
    bool InitInstance() override;
    // OnExitInstance, then the services stop.
    void ExitInstance() override;

    virtual int GetTimerInterval() { return 50; }
    virtual bool OnInitInstance() { return true; }
    virtual void OnExitInstance() {}
    // A quit request from outside (SIGINT, SIGTERM, SIGHUP). Answers true.
    virtual bool OnApplicationQuit() { return true; }
    // One that came while a dialog or an operation holds quit requests: it waits for them to end,
    // then comes to OnApplicationQuit. Nothing more happens meanwhile unless this does it.
    virtual void OnApplicationQuitHeld() {}
    // An opened document offered as an open file; false leaves it.
    virtual bool OnFileOpen(CHfcFile*) { return false; }
    // A command-line argument starting with '-'; false ignores it.
    virtual bool OnCommandLineOption(char*) { return false; }
    // A document offered by its path; false has it opened and offered as a file.
    virtual bool OnFileOpen(const char*) { return false; }

    // Opens documents in order, each offered first by its path under the name given (a link's own
    // name, not its target's): a path that names nothing, a folder or what is no regular file goes
    // no further; a document nobody takes by its path is opened for reading and offered as a file.
    // One that is not taken leaves the rest to go on, and is named on the standard error with why
    // (CEfFileList). Always answers 0.
    int OnMacAppleEvent(const std::vector<std::string>& documents);
    // The quit request: OnApplicationQuit(). Always answers 0.
    int OnMacApplicationQuit();

    CEfHost* GetAppHost() const { return m_pHost; }

protected:
    CEfHost* m_pHost = nullptr;  // owned

private:
    // One document of the list: true when taken; else false, with what the file system says of it
    // (cause) or a reason for when its open gave none (fallback).
    bool OpenDocument(const std::string& document, std::string* cause, std::string* fallback);
    // Splits the command line: options go to OnCommandLineOption, the rest are documents.
    std::vector<std::string> TakeCommandLine();

    std::vector<std::string> m_aDocuments;  // waiting for the loop to run
    uint32_t m_uOpenTimer = 0;
};

// The registered application, or null.
void RegistApplication(const CEfApplication* application);
CEfApplication* GetApplication();
// The host's timer interval, or 50 without a host.
int GetTimerInterval();
// The main display's bounds; false (and an empty rectangle) without a window system that knows them.
bool GetDesktopRect(tagHfcRect* rect);
// The top-left corner that centres a width x height window on the main display, kept on it: no
// further right than its right edge allows, no lower than its bottom less the menu bar's height
// (22), and never left of or above it.
void GetCenter(int width, int height, int* x, int* y);
