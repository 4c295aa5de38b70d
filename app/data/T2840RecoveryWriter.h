#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840RecoveryCopy.h"
#include "app/data/T2840RecoveryDescription.h"

// Writes an editor's recovery copy on a thread of its own, from the shared copies of the
// document's parts, so that a copy of four full banks (their conversion to 48 kHz included) never
// holds up the interface. What it is asked is done in order; a write asked for while another
// waits takes its place (only the newest document is worth writing), and a removal drops the
// writes that wait before it. The thread starts with the first request and ends with Stop.
class CT2840RecoveryWriter {
public:
    // What became of the last write.
    struct tagOutcome {
        bool written = false;
        int error = 0;  // why it was not, as an errno value
    };

    CT2840RecoveryWriter(std::string folder, std::string stem);
    // Stops.
    ~CT2840RecoveryWriter();
    CT2840RecoveryWriter(const CT2840RecoveryWriter&) = delete;
    CT2840RecoveryWriter& operator=(const CT2840RecoveryWriter&) = delete;

    const std::string& GetFolder() const { return m_sFolder; }

    // Writes the copy of the parts with its description.
    void Write(const tagT2840DocumentParts& parts, const tagT2840RecoveryDescription& description);
    // Removes the copy (once the write under way, if any, has ended).
    void Remove();
    // Removes the copy, then takes the ended editor's copy at stem, with its lock, as this one.
    void Adopt(std::string stem, CHfcFileLock lock, const tagT2840RecoveryDescription& description);

    // Whether nothing is asked and nothing is under way.
    bool IsIdle() const;
    // Waits up to timeoutMs for that; answers whether it is so.
    bool WaitIdle(int timeoutMs) const;
    // The outcome of the last write that ended since the last call, once; false when none ended.
    bool TakeOutcome(tagOutcome* outcome);
    // Does what was asked, then ends the thread. Nothing is taken afterwards.
    void Stop();

private:
    struct tagRequest;
    void Ask(std::unique_ptr<tagRequest> request);
    void Run();
    // Takes the first request and carries it out, the lock let go of meanwhile.
    void CarryNext(std::unique_lock<std::mutex>& lock);

    const std::string m_sFolder;
    CT2840RecoveryCopy m_cCopy;  // the thread's alone once it runs
    mutable std::mutex m_mLock;
    mutable std::condition_variable m_mChanged;
    std::deque<std::unique_ptr<tagRequest>> m_aRequests;
    bool m_bBusy = false;
    bool m_bStopping = false;
    bool m_bStopped = false;
    bool m_bHasOutcome = false;
    tagOutcome m_tOutcome;
    std::thread m_mThread;
};
