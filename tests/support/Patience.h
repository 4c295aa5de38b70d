#pragma once

#include <chrono>
#include <functional>
#include <thread>

// How long a test waits for something that must happen (a reply, a completion, a thread getting
// somewhere): long enough that only a real fault runs the time out, however busy the machine is.
// A test never waits this long when all is well, since such a wait ends as soon as its event comes;
// what must not happen is waited for briefly, or until the work that could cause it is done.
constexpr unsigned kPatientMs = 30000;

// Polls until the condition holds; false when it still doesn't after the patient time.
inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatientMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
