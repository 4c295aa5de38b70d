#pragma once

#include <atomic>
#include <memory>

// Complete here, so that any file may use the registry without knowing the loop.
#include "platform/core/HfcEventLoop.h"

// The process-wide registry of backends, one slot per service. main() installs the real backends,
// a test fixture the headless ones, before anything uses them. Install before other threads start
// and after they have stopped; Get() may be called from any thread.
template <class T>
class CHfcBackend {
public:
    // The installed backend, or null.
    static T* Get() { return Slot().m_pPointer.load(std::memory_order_acquire); }
    // Replaces (and deletes) the installed backend; null just removes it.
    static void Install(std::unique_ptr<T> backend) {
        tagSlot& slot = Slot();
        slot.m_pPointer.store(backend.get(), std::memory_order_release);
        slot.m_pOwner = std::move(backend);
    }

private:
    struct tagSlot {
        std::atomic<T*> m_pPointer{nullptr};
        std::unique_ptr<T> m_pOwner;
        // At exit nobody may find the backend any more once it is being deleted.
        ~tagSlot() { m_pPointer.store(nullptr, std::memory_order_release); }
    };
    // Made on first use, so the order of static construction does not matter.
    static tagSlot& Slot() {
        static tagSlot slot;
        return slot;
    }
};

// The main thread's event loop, or null before one is installed.
inline CHfcEventLoop* HfcGetEventLoop() {
    return CHfcBackend<CHfcEventLoop>::Get();
}

// Installs every real backend; a service whose real backend does not start gets its headless twin.
// Defined with the real backends, for the program. The first call sets what the libraries read from
// the environment: it comes before the process starts a thread of its own.
void HfcInstallRealBackends();
// Installs the real backends of the services that need no display (the event loop, MIDI, the movie
// import) and the headless twins of the others: no window, dialog, menu or clipboard of a window
// system, and the null sound output. Defined with the real backends that need no toolkit, for a program
// without a display; HfcInstallRealBackends starts from it.
void HfcInstallConsoleBackends();
// Installs a fresh headless backend for every service. Defined with the headless backends, for tests.
void HfcInstallHeadlessBackends();
