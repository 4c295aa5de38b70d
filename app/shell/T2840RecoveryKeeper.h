#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/shell/T2840DocumentKeeper.h"

class CT2840Host;
class CT2840RecoveryWriter;

// Keeps the host's unsaved document in a recovery copy, and offers the copies that ended editors
// left once the main window is on the screen. A copy is written 5 s after the changes settle and at
// least every 10 s while they go on (never on every change), from the history's shared copies of the
// document's parts, by a writer on a thread of its own: taking those copies is all the interface
// does. A request to stop (SIGTERM, SIGINT, SIGHUP) writes it at once, whatever dialog holds the
// quit. The copy goes at every clean end: the document saved, replaced after its question, undone
// to the state saved, or the quit's question answered. A copy that can't be written is told once on
// the standard error and once in an alert; the next that can is written without a word. The
// display lost (a logout) writes what was committed before the process ends. The
// setting "RecoveryCopies" 0 turns all of this off. Main thread only.
class CT2840RecoveryKeeper : public CT2840DocumentKeeper {
public:
    // The delays of a copy after the last change and after the first one not yet in a copy, in ms.
    static constexpr uint32_t kSettleMs = 5000;
    static constexpr uint32_t kMostMs = 10000;
    // Tests shorten the delays with ZQ7_RECOVERY_DELAY_MS: the settling delay, and twice that the
    // longest.
    static constexpr const char* kDelayVariable = "ZQ7_RECOVERY_DELAY_MS";

    CT2840RecoveryKeeper();
    ~CT2840RecoveryKeeper() override;
    CT2840RecoveryKeeper(const CT2840RecoveryKeeper&) = delete;
    CT2840RecoveryKeeper& operator=(const CT2840RecoveryKeeper&) = delete;

    // Starts keeping the host's document, its copies in folder (the user's recovery folder unless
    // given). False, and nothing kept, when the settings turn the copies off.
    bool Start(CT2840Host* host, const std::string& folder = std::string());
    // Lets the writer finish what it was asked, and ends.
    void Stop();
    bool IsStarted() const { return m_pHost != nullptr; }

    void OnDocumentModified(bool modified) override;
    void OnDocumentLeft() override;
    void OnMainWindowShown() override;

    // Writes the copy of the document as it is now, at once, if it has changes not yet in a copy
    // (what a request to stop does).
    void WriteNow();
    // Writes the copy of what was committed, if not in a copy yet, and waits for the writer to
    // end: the process ends next (the display is gone). Touches no window.
    void WriteBeforeEnd();
    // The writer, for tests: null before Start.
    CT2840RecoveryWriter* GetWriter() const { return m_pWriter.get(); }

private:
    void Poll();
    void Write();
    // Asks the writer for the copy of the history's present; false when the history has none.
    bool WriteCopy();
    void Arm();
    void Disarm();
    // Whether a dialog may be shown now: none is, nothing holds the files or the mouse, nobody types.
    bool MayShowDialog() const;
    void ShowFailure();
    void Offer();

    CT2840Host* m_pHost = nullptr;
    std::unique_ptr<CT2840RecoveryWriter> m_pWriter;
    uint32_t m_uSettleMs = kSettleMs;
    uint32_t m_uMostMs = kMostMs;
    uint32_t m_uPollMs = 250;
    uint32_t m_uTimer = 0;
    // Changes not yet in a copy: since when, and the last.
    bool m_bPending = false;
    uint32_t m_uFirstChange = 0;
    uint32_t m_uLastChange = 0;
    // A copy was asked for since the last removal: there may be files to remove.
    bool m_bCopyAsked = false;
    bool m_bOfferPending = false;
    bool m_bOffered = false;
    // A failure told on the standard error, and its alert not shown yet.
    bool m_bFailureTold = false;
    bool m_bAlertPending = false;
    int m_iFailure = 0;
};
