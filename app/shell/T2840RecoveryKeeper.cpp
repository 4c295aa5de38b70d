#include "app/shell/T2840RecoveryKeeper.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840RecoveryCopy.h"
#include "app/data/T2840RecoveryWriter.h"
#include "app/data/T2840UndoHistory.h"
#include "app/screens/T2840MessageBox.h"
#include "app/shell/T2840Host.h"
#include "app/shell/T2840RecoveryOffer.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcTime.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindowBackend.h"

CT2840RecoveryKeeper::CT2840RecoveryKeeper() = default;

CT2840RecoveryKeeper::~CT2840RecoveryKeeper() {
    Stop();
}

bool CT2840RecoveryKeeper::Start(CT2840Host* host, const std::string& folder) {
    Stop();
    if (!host) return false;
    if (const CT2840PreferencesData* settings = host->GetPreferencesData();
        settings && !settings->GetRecoveryCopies())
        return false;
    if (const char* delay = std::getenv(kDelayVariable); delay && *delay) {
        const long ms = std::strtol(delay, nullptr, 10);
        if (ms > 0 && ms <= 60000) {
            m_uSettleMs = uint32_t(ms);
            m_uMostMs = 2 * uint32_t(ms);
        }
    }
    m_uPollMs = std::clamp<uint32_t>(m_uSettleMs / 20, 5, 250);
    // The copies are taken from the history's present, kept even when the history keeps no step.
    if (CT2840UndoHistory* history = host->GetUndoHistory()) history->SetKeepsPresent(true);
    m_pWriter = std::make_unique<CT2840RecoveryWriter>(
        folder.empty() ? CT2840RecoveryCopy::GetDefaultFolder() : folder, CT2840RecoveryCopy::MakeStem());
    m_pHost = host;
    host->SetDocumentKeeper(this);
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->SetQuitRequestWatcher([this] { WriteNow(); });
    HfcSetDisplayLostHandler([this] { WriteBeforeEnd(); });
    // Changes made before (none at the start) wait for the next one.
    m_bPending = false;
    return true;
}

void CT2840RecoveryKeeper::Stop() {
    if (!m_pHost) return;
    Disarm();
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->SetQuitRequestWatcher(nullptr);
    HfcSetDisplayLostHandler(nullptr);
    m_pHost->SetDocumentKeeper(nullptr);
    m_pHost = nullptr;
    // What was asked is done: the removal after a quit, a copy asked for just before the end.
    m_pWriter->Stop();
    m_pWriter.reset();
    m_bPending = m_bCopyAsked = m_bOfferPending = m_bAlertPending = false;
}

void CT2840RecoveryKeeper::Arm() {
    CHfcEventLoop* loop = HfcGetEventLoop();
    if (m_uTimer || !loop) return;
    m_uTimer = loop->InstallTimer(m_uPollMs, [this] { Poll(); });
}

void CT2840RecoveryKeeper::Disarm() {
    if (!m_uTimer) return;
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->RemoveTimer(m_uTimer);
    m_uTimer = 0;
}

void CT2840RecoveryKeeper::OnDocumentModified(bool modified) {
    if (!m_pHost) return;
    if (!modified) {
        // Saved, replaced or given back as saved: its copy has nothing left to keep.
        m_bPending = false;
        if (m_bCopyAsked) m_pWriter->Remove();
        m_bCopyAsked = false;
        return;
    }
    // The moment of each change on the monotonic clock, beside those of the copies' requests: a
    // test sees from them alone whether the copies kept their schedule, however slow the machine.
    HfcDebugPrintf(
        "recovery copy: a change at %.3f ms",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    const uint32_t now = HfcGetSystemTimeMs();
    if (!m_bPending) m_uFirstChange = now;
    m_bPending = true;
    m_uLastChange = now;
    Arm();
}

void CT2840RecoveryKeeper::OnDocumentLeft() {
    if (!m_pHost) return;
    m_bPending = false;
    if (m_bCopyAsked) m_pWriter->Remove();
    m_bCopyAsked = false;
}

void CT2840RecoveryKeeper::OnMainWindowShown() {
    if (!m_pHost || m_bOffered) return;
    m_bOffered = true;
    m_bOfferPending = true;
    Arm();
}

void CT2840RecoveryKeeper::WriteNow() {
    if (!m_pHost || !m_pHost->IsModified()) return;
    // What is being typed is the quit's to commit as well; without a dialog up it does so first.
    if (!m_pHost->IsDialogShown()) m_pHost->EndTextEdit();
    if (m_bPending) Write();
}

void CT2840RecoveryKeeper::WriteBeforeEnd() {
    if (!m_pHost) return;
    // Only what was committed, from the history's copies: the live document may be in the middle
    // of a change, and a field being typed in is the toolkit's, which can't be asked now.
    if (m_bPending) WriteCopy();
    m_pWriter->Stop();
}

void CT2840RecoveryKeeper::Write() {
    if (WriteCopy()) Arm();
}

bool CT2840RecoveryKeeper::WriteCopy() {
    CT2840UndoHistory* history = m_pHost->GetUndoHistory();
    tagT2840DocumentParts parts;
    if (!history || !history->GetPresent(&parts)) {
        // The history lost its copies to a shortage until the next change: tried again then.
        m_uFirstChange = m_uLastChange = HfcGetSystemTimeMs();
        return false;
    }
    const CT2840AllDataIO* io = m_pHost->GetAllDataIO();
    const bool titled = io && io->HasFile();
    m_pWriter->Write(parts,
                     T2840DescribeDocument(titled ? io->GetFilePath() : std::string(), m_pHost->GetFileName(),
                                           titled ? io->GetFileIdentity() : tagHfcFileIdentity()));
    m_bPending = false;
    m_bCopyAsked = true;
    return true;
}

bool CT2840RecoveryKeeper::MayShowDialog() const {
    const CHfcMouse* mouse = CHfcMouse::GetInstance();
    return !m_pHost->IsDialogShown() && !m_pHost->GetFileLock() && !m_pHost->IsTextEditing() &&
           !(mouse && mouse->GetCapture()) && m_pHost->GetMainWindow();
}

void CT2840RecoveryKeeper::Poll() {
    if (!m_pHost) return;
    // Read before the outcome: a write that ends meanwhile keeps the timer for its outcome.
    const bool idle = m_pWriter->IsIdle();
    CT2840RecoveryWriter::tagOutcome outcome;
    while (m_pWriter->TakeOutcome(&outcome)) {
        if (outcome.written) {
            m_bFailureTold = m_bAlertPending = false;
        } else {
            // Tried again as a change would be, or sooner with the next change; unless the
            // document ended cleanly since (saved, left): its copy has nothing to keep then.
            if (!m_bPending && m_bCopyAsked) {
                m_bPending = true;
                m_uFirstChange = m_uLastChange = HfcGetSystemTimeMs();
            }
            if (!m_bFailureTold) {
                m_bFailureTold = m_bAlertPending = true;
                m_iFailure = outcome.error;
                HfcNotice("recovery copies can't be written in %s: %s", m_pWriter->GetFolder().c_str(),
                          std::strerror(m_iFailure));
            }
        }
    }
    const uint32_t now = HfcGetSystemTimeMs();
    if (m_bPending && (now - m_uLastChange >= m_uSettleMs || now - m_uFirstChange >= m_uMostMs)) Write();
    if ((m_bAlertPending || m_bOfferPending) && MayShowDialog()) {
        if (m_bAlertPending) ShowFailure();
        if (m_pHost && m_bOfferPending && MayShowDialog()) Offer();
    }
    if (m_pHost && idle && m_pWriter->IsIdle() && !m_bPending && !m_bAlertPending && !m_bOfferPending)
        Disarm();
}

void CT2840RecoveryKeeper::ShowFailure() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    m_bAlertPending = false;
    CT2840MessageBox box;
    box.Execute(CT2840MessageBox::kKeyRecoveryCopyFailed, CT2840MessageBox::kStyleError,
                m_pHost->GetDialogParent(), {m_pWriter->GetFolder(), std::strerror(m_iFailure)});
}

void CT2840RecoveryKeeper::Offer() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    m_bOfferPending = false;
    std::vector<CT2840RecoveryCopy::tagLeftCopy> left =
        CT2840RecoveryCopy::FindLeftCopies(m_pWriter->GetFolder());
    for (CT2840RecoveryCopy::tagLeftCopy& copy : left) {
        switch (CT2840RecoveryOffer::Ask(copy.description.title, copy.time, m_pHost->GetDialogParent())) {
            case CT2840RecoveryOffer::EAnswer::kRecover:
                // The recovered copy is this editor's own from now on; its own, if any, goes.
                if (m_pHost->OpenRecoveredDocument(copy.copyPath.c_str(), copy.description.path,
                                                   copy.description.identity)) {
                    m_pWriter->Adopt(copy.stem, std::move(copy.lock), copy.description);
                    m_bCopyAsked = true;
                }
                return;
            case CT2840RecoveryOffer::EAnswer::kDiscard:
                CT2840RecoveryCopy::Discard(copy);
                break;
            case CT2840RecoveryOffer::EAnswer::kLater:
                return;
        }
    }
}
