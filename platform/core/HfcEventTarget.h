#pragma once

#include <cstdint>

#include "platform/core/HfcEvent.h"

// Something that posted events can reach. Events carry the target's handle, never its address: an
// event whose target has unregistered (or died) in the meantime finds no one and is dropped.
// Handles are never reused within a run. Targets register and unregister on the main thread, where
// events are dispatched.
class CHfcEventTarget {
public:
    CHfcEventTarget() = default;
    virtual ~CHfcEventTarget();
    CHfcEventTarget(const CHfcEventTarget&) = delete;
    CHfcEventTarget& operator=(const CHfcEventTarget&) = delete;

    // Gives the target a fresh handle (keeps the current one when already registered).
    uint64_t RegisterEventTarget();
    // From here on events for the old handle are dropped. Call it before tearing down what the
    // handler uses; the destructor does it at the latest.
    void UnregisterEventTarget();
    // 0 while not registered.
    uint64_t GetEventTargetHandle() const { return m_uHandle; }

    // Called on the main thread for each event posted to this target; answers whether it was handled.
    virtual bool OnHfcEvent(const tagHfcEvent& event);

    // The registered target of a handle, or null.
    static CHfcEventTarget* Find(uint64_t handle);
    // Delivers one event to its target if the target is still registered; false when dropped or
    // not handled.
    static bool Dispatch(const tagHfcEvent& event);

private:
    uint64_t m_uHandle = 0;
};
