/*
 * Replaces the screen for a command-line run: progress becomes a text bar on the error stream, and
 * alert texts wait in a queue until a command takes them. The backend makes the windows and lists
 * those alive without owning them; each window passes it the progress values and looks for a stop
 * after an item changes. Either side may go first, so a dying window takes itself off the list and
 * a dying backend clears its pointer in the windows left.
 */
#include "app/cli/T2840CliDialogBackend.h"

#include <algorithm>

#include "app/cli/T2840CliStop.h"
#include "platform/core/HfcTime.h"

// A headless window that tells the backend of its progress and of its end, and checks for a stop
// at every step of the operation it shows.
class CT2840CliDialogWindow : public CHfcHeadlessDialogWindow {
public:
    CT2840CliDialogWindow(CT2840CliDialogBackend* backend, const tagHfcDialogWindowDescription& description)
        : CHfcHeadlessDialogWindow(backend, description), m_pCli(backend) {}
    ~CT2840CliDialogWindow() override {
        if (m_pCli) m_pCli->Forget(this);
    }

    // The base class stores the value before the bar and the stop check see it. Its result is kept
    // aside because CheckStop may run the window's cancel handling before this returns.
    bool SetItemValue(uint32_t signature, int id, int16_t value) override {
        const bool set = CHfcHeadlessDialogWindow::SetItemValue(signature, id, value);
        if (GetItemKind(signature, id) == EHfcDialogItemKind::kProgressBar && m_pCli)
            m_pCli->ShowProgress(GetTitle(), value);
        CheckStop();
        return set;
    }
    bool SetItemText(uint32_t signature, int id, const char* text) override {
        const bool set = CHfcHeadlessDialogWindow::SetItemText(signature, id, text);
        CheckStop();
        return set;
    }
    void RunModal() override {
        // A stop that came before the window ran ends it at once.
        if (T2840CliStopSignal()) {
            // A stop seen while the items were being filled in has already set the flag. Clearing
            // it lets Stop act once more, for this run.
            m_bStopped = false;
            CheckStop();
        }
        CHfcHeadlessDialogWindow::RunModal();
    }
    // Ends the bar's line, so that what is printed next does not land on it.
    void Hide() override {
        CHfcHeadlessDialogWindow::Hide();
        if (m_pCli) m_pCli->EndProgress();
    }

    void Stop() {
        if (m_bStopped) return;
        // Set before the command goes out: a handler that changes an item comes back through
        // CheckStop, and the flag ends that second call at once.
        m_bStopped = true;
        // A modal run ends as by its close box; a window shown beside its operation cancels it.
        if (IsRunningModal())
            PressCloseBox();
        else
            SendCommand(CHfcDialogWindow::kCommandCancel);
    }
    void CheckStop() {
        if (T2840CliStopSignal()) Stop();
    }
    void DetachBackend() { m_pCli = nullptr; }

private:
    CT2840CliDialogBackend* m_pCli;
    bool m_bStopped = false;
};

// Windows can outlive the backend. Detaching them first keeps their destructors from calling
// Forget on an object that is gone.
CT2840CliDialogBackend::~CT2840CliDialogBackend() {
    for (CHfcHeadlessDialogWindow* window : m_aLive)
        static_cast<CT2840CliDialogWindow*>(window)->DetachBackend();
    EndProgress();
}

CHfcHeadlessDialogWindow* CT2840CliDialogBackend::MakeWindow(
    const tagHfcDialogWindowDescription& description) {
    // Every entry of the list is made here, which the casts back to CT2840CliDialogWindow rely on.
    auto* window = new CT2840CliDialogWindow(this, description);
    m_aLive.push_back(window);
    return window;
}

void CT2840CliDialogBackend::Forget(CHfcHeadlessDialogWindow* window) {
    m_aLive.erase(std::remove(m_aLive.begin(), m_aLive.end(), window), m_aLive.end());
}

void CT2840CliDialogBackend::StopWindows() {
    // A copy: a window's cancel may close windows.
    const std::vector<CHfcHeadlessDialogWindow*> live = m_aLive;
    // A copied pointer is used only while it is still in the live list, since a window destroyed
    // by an earlier Stop has left that list through Forget.
    for (CHfcHeadlessDialogWindow* window : live)
        if (std::find(m_aLive.begin(), m_aLive.end(), window) != m_aLive.end())
            static_cast<CT2840CliDialogWindow*>(window)->Stop();
}

int CT2840CliDialogBackend::RunAlert(const tagHfcAlertParam& alert) {
    // A question is answered no: nobody saw it, and the command goes no further than it was told.
    if (alert.cancelButton) return kAlertCancel;
    // The program's message boxes carry their text as the informative text.
    const char* text = alert.informative && *alert.informative ? alert.informative : alert.message;
    if (text) NoteMessage(text);
    return CHfcHeadlessDialogBackend::RunAlert(alert);
}

// The swap leaves the queue empty, so a message is handed out once.
std::vector<std::string> CT2840CliDialogBackend::TakeMessages() {
    std::vector<std::string> taken;
    taken.swap(m_aMessages);
    return taken;
}

void CT2840CliDialogBackend::ShowProgress(const std::string& title, int percent) {
    if (!m_bShowProgress || !m_pErr) return;
    percent = std::clamp(percent, 0, 100);
    // An unchanged percent and title draw nothing, so the bytes and the time left are refreshed
    // only along with one of them.
    if (percent == m_iLastPercent && title == m_sTitle) return;
    if (!m_bBarDrawn || title != m_sTitle) {
        // A new bar first closes the line of the old one, then takes its own start time and byte
        // count, so that both figures tell of this operation alone.
        EndProgress();
        m_uStartMs = HfcGetSystemTimeMs();
        m_iStartBytes = m_fBytes ? m_fBytes() : 0;
        m_sTitle = title;
    }
    m_iLastPercent = percent;
    constexpr int kWidth = 30;
    // Rounded down to whole cells: 55 percent of 30 is 16.5 and fills 16.
    const int filled = percent * kWidth / 100;
    std::string bar(size_t(filled), '#');
    bar.append(size_t(kWidth - filled), '.');
    char left[32] = "";
    const uint32_t elapsed = HfcGetSystemTimeMs() - m_uStartMs;
    if (percent > 0 && percent < 100) {
        // Assumes the rest goes at the pace so far: 20000 ms at 25 percent gives 20000 * 75 / 25 /
        // 1000 = 60 s, shown as 1:00. The product is taken in 64 bits because a long run would
        // overflow 32, and 0 percent is kept out as the divisor.
        const uint64_t remaining = uint64_t(elapsed) * uint64_t(100 - percent) / uint64_t(percent) / 1000;
        std::snprintf(left, sizeof left, "  %u:%02u left", unsigned(remaining / 60),
                      unsigned(remaining % 60));
    }
    char bytes[32] = "";
    if (m_fBytes) {
        const double moved = double(m_fBytes() - m_iStartBytes);
        if (moved >= 1024.0 * 1024.0)
            std::snprintf(bytes, sizeof bytes, "  %.1f MB", moved / (1024.0 * 1024.0));
        else
            std::snprintf(bytes, sizeof bytes, "  %.0f kB", moved / 1024.0);
    }
    // The carriage return redraws over the same line, and the escape sequence at the end erases
    // what a longer earlier text left behind.
    std::fprintf(m_pErr, "\r%s [%s] %3d%%%s%s\033[K", m_sTitle.c_str(), bar.c_str(), percent, bytes, left);
    std::fflush(m_pErr);
    m_bBarDrawn = true;
}

void CT2840CliDialogBackend::EndProgress() {
    if (!m_bBarDrawn) return;
    std::fputc('\n', m_pErr);
    std::fflush(m_pErr);
    m_bBarDrawn = false;
    // No clamped percent equals -1, so the next step is drawn even if it repeats the last one.
    m_iLastPercent = -1;
}

// The cast gives null for another backend or for none, so callers test the result.
CT2840CliDialogBackend* T2840GetCliDialogBackend() {
    return dynamic_cast<CT2840CliDialogBackend*>(HfcGetDialogBackend());
}
