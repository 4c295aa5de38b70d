#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

// The dialogs of the command-line program: the headless windows, with what a user would see of
// them said on the error stream. A progress window draws a bar there (percent, bytes, time left) when
// the stream is a terminal and the program is not quiet; an alert's text is kept for the command
// to report with the file or port it concerns, and a question is answered no. A stop asked for
// (T2840CliRequestStop) cancels the window's operation at its next step: a modal window is closed, a progress
// window gets Cancel.
class CT2840CliDialogBackend : public CHfcHeadlessDialogBackend {
public:
    CT2840CliDialogBackend(FILE* err, bool showProgress) : m_pErr(err), m_bShowProgress(showProgress) {}
    ~CT2840CliDialogBackend() override;

    int RunAlert(const tagHfcAlertParam& alert) override;
    void Beep() override {}

    // A message the editor would show in a message box.
    void NoteMessage(const std::string& text) {
        if (!text.empty()) m_aMessages.push_back(text);
    }
    // The texts of the alerts and messages shown since the last call, oldest first.
    std::vector<std::string> TakeMessages();
    // Draws the bar for a progress in percent, from the first step's time; ends its line at 100.
    void ShowProgress(const std::string& title, int percent);
    // What the bar counts as the bytes moved so far (a transfer's MIDI bytes); null for none.
    void SetByteCounter(std::function<int64_t()> counter) { m_fBytes = std::move(counter); }
    // Ends a bar that is drawn with its line.
    void EndProgress();
    // Cancels the operations of every window up, as the stop asks.
    void StopWindows();

protected:
    CHfcHeadlessDialogWindow* MakeWindow(const tagHfcDialogWindowDescription& description) override;

private:
    friend class CT2840CliDialogWindow;
    void Forget(CHfcHeadlessDialogWindow* window);

    FILE* m_pErr;
    bool m_bShowProgress;
    std::vector<std::string> m_aMessages;
    std::vector<CHfcHeadlessDialogWindow*> m_aLive;
    bool m_bBarDrawn = false;
    int m_iLastPercent = -1;
    uint32_t m_uStartMs = 0;
    std::string m_sTitle;
    std::function<int64_t()> m_fBytes;
    int64_t m_iStartBytes = 0;
};

// The installed dialog backend when it is the command-line program's, else null.
CT2840CliDialogBackend* T2840GetCliDialogBackend();
