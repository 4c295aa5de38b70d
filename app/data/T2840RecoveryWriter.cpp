/*
 * Passes requests from the callers to one worker thread through a queue under a mutex. Write,
 * Remove and Adopt each pack a request, Ask queues it and starts the thread when there is none,
 * and Run takes the requests from the front and has CarryNext carry them out with the mutex let
 * go. One condition variable serves both the worker waiting for requests and the callers waiting
 * for idleness, which is why it wakes everyone. Stop refuses new requests, lets the queue run
 * empty and joins the thread.
 */
#include "app/data/T2840RecoveryWriter.h"

#include <chrono>
#include <utility>

#include "platform/core/HfcUtil.h"

// One record for three kinds: a write uses parts, description and askedMs, an adoption stem, lock
// and description, a removal just its kind.
struct CT2840RecoveryWriter::tagRequest {
    enum class EKind { kWrite, kRemove, kAdopt } kind = EKind::kWrite;
    tagT2840DocumentParts parts;
    tagT2840RecoveryDescription description;
    std::string stem;
    CHfcFileLock lock;
    // When the copy was asked for, on the monotonic clock: its parts are the document then.
    double askedMs = 0;
};

namespace {

using Ms = std::chrono::duration<double, std::milli>;

double MonotonicMs(std::chrono::steady_clock::time_point moment) {
    return Ms(moment.time_since_epoch()).count();
}

}  // namespace

CT2840RecoveryWriter::CT2840RecoveryWriter(std::string folder, std::string stem)
    : m_sFolder(folder), m_cCopy(std::move(folder), std::move(stem)) {}

// A std::thread destroyed while still joinable ends the program, so it is joined first.
CT2840RecoveryWriter::~CT2840RecoveryWriter() {
    Stop();
}

// Once stopping has begun, a request is dropped without a word to the caller.
void CT2840RecoveryWriter::Ask(std::unique_ptr<tagRequest> request) {
    std::unique_lock<std::mutex> lock(m_mLock);
    if (m_bStopping || m_bStopped) return;
    using EKind = tagRequest::EKind;
    // At most one write waits, at the back. With a removal and write B waiting, write C takes B's
    // place and stays behind the removal. A write under way has left the queue and is not
    // replaced.
    if (request->kind == EKind::kWrite && !m_aRequests.empty() && m_aRequests.back()->kind == EKind::kWrite) {
        m_aRequests.back() = std::move(request);
    } else {
        // An adoption drops waiting writes too, as it begins with a removal.
        if (request->kind != EKind::kWrite) {
            // What waits to be written is older than the removal.
            std::deque<std::unique_ptr<tagRequest>> kept;
            for (auto& waiting : m_aRequests)
                if (waiting->kind != EKind::kWrite) kept.push_back(std::move(waiting));
            m_aRequests.swap(kept);
        }
        m_aRequests.push_back(std::move(request));
    }
    if (!m_mThread.joinable()) {
        try {
            // The new thread blocks on the mutex in Run until this call lets go of it.
            m_mThread = std::thread([this] { Run(); });
        } catch (...) {
            // No thread to be had: what is asked is done here and now.
            while (!m_aRequests.empty()) CarryNext(lock);
            return;
        }
    }
    m_mChanged.notify_all();
}

void CT2840RecoveryWriter::Write(const tagT2840DocumentParts& parts,
                                 const tagT2840RecoveryDescription& description) {
    auto request = std::make_unique<tagRequest>();
    request->kind = tagRequest::EKind::kWrite;
    request->parts = parts;
    request->description = description;
    request->askedMs = MonotonicMs(std::chrono::steady_clock::now());
    HfcDebugPrintf("recovery copy: asked for at %.3f ms", request->askedMs);
    Ask(std::move(request));
}

void CT2840RecoveryWriter::Remove() {
    auto request = std::make_unique<tagRequest>();
    request->kind = tagRequest::EKind::kRemove;
    Ask(std::move(request));
}

void CT2840RecoveryWriter::Adopt(std::string stem, CHfcFileLock lock,
                                 const tagT2840RecoveryDescription& description) {
    auto request = std::make_unique<tagRequest>();
    request->kind = tagRequest::EKind::kAdopt;
    request->stem = std::move(stem);
    // The lock travels inside the request until the worker hands it to the copy.
    request->lock = std::move(lock);
    request->description = description;
    Ask(std::move(request));
}

void CT2840RecoveryWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mLock);
    for (;;) {
        // The condition is tested before sleeping, so a request queued before the thread got here
        // isn't missed.
        m_mChanged.wait(lock, [this] { return m_bStopping || !m_aRequests.empty(); });
        if (m_aRequests.empty()) break;  // stopping, and everything asked is done
        CarryNext(lock);
    }
}

// Needs the mutex held and a request waiting; returns with the mutex held again.
void CT2840RecoveryWriter::CarryNext(std::unique_lock<std::mutex>& lock) {
    std::unique_ptr<tagRequest> request = std::move(m_aRequests.front());
    m_aRequests.pop_front();
    // Set before the mutex is let go, or the emptied queue would pass for idleness during the
    // work.
    m_bBusy = true;
    lock.unlock();
    bool wrote = false, written = false;
    int error = 0;
    switch (request->kind) {
        case tagRequest::EKind::kWrite: {
            HfcDebugPrintf("recovery copy: writing %s, asked at %.3f ms", m_cCopy.GetCopyPath().c_str(),
                           request->askedMs);
            const auto start = std::chrono::steady_clock::now();
            written = m_cCopy.Write(request->parts, request->description, &error);
            wrote = true;
            // With the moments on the monotonic clock, for a tool that times the program meanwhile.
            const auto end = std::chrono::steady_clock::now();
            HfcDebugPrintf("recovery copy: %s in %.1f ms, from %.3f to %.3f ms, asked at %.3f ms",
                           written ? "written" : "not written", Ms(end - start).count(), MonotonicMs(start),
                           MonotonicMs(end), request->askedMs);
            break;
        }
        case tagRequest::EKind::kRemove:
            m_cCopy.Remove();
            HfcDebugPrintf("recovery copy: removed");
            break;
        case tagRequest::EKind::kAdopt:
            // After Adopt the copy stands for the other stem, so this editor's own files must go
            // first.
            m_cCopy.Remove();
            m_cCopy.Adopt(std::move(request->stem), std::move(request->lock), request->description);
            break;
    }
    // The parts are let go of here, before the next request is taken.
    request.reset();
    lock.lock();
    // A removal or an adoption leaves the last write's outcome as it was; a newer write replaces
    // one not yet taken.
    if (wrote) {
        m_tOutcome = {written, error};
        m_bHasOutcome = true;
    }
    // Cleared under the same hold of the mutex as the outcome is set, so a caller who sees
    // idleness finds the outcome there.
    m_bBusy = false;
    m_mChanged.notify_all();
}

bool CT2840RecoveryWriter::IsIdle() const {
    std::lock_guard<std::mutex> lock(m_mLock);
    return !m_bBusy && m_aRequests.empty();
}

bool CT2840RecoveryWriter::WaitIdle(int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mLock);
    return m_mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [this] { return !m_bBusy && m_aRequests.empty(); });
}

bool CT2840RecoveryWriter::TakeOutcome(tagOutcome* outcome) {
    std::lock_guard<std::mutex> lock(m_mLock);
    if (!m_bHasOutcome) return false;
    // Null is allowed and just discards the outcome.
    if (outcome) *outcome = m_tOutcome;
    m_bHasOutcome = false;
    return true;
}

void CT2840RecoveryWriter::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mLock);
        if (m_bStopped) return;
        m_bStopping = true;
    }
    m_mChanged.notify_all();
    // Joined without the mutex, which the worker needs to finish; holding it here would block both
    // for good.
    if (m_mThread.joinable()) m_mThread.join();
    std::lock_guard<std::mutex> lock(m_mLock);
    m_bStopped = true;
}
