#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A user's real input as a script of steps, run from inside whatever loop of the program runs (its
// own, a dialog's, a drag's), looked at every 50 ms: each step waits on the main thread until its
// effect before shows (its ready answers true), then its xdotool arguments run in a thread of their
// own, so that the loop goes on taking the input. A step whose input is empty only waits. When the
// script has not ended within its time, the failure is reported and the time-out handler runs (to
// close what is open), so that a fault fails the test instead of hanging it. With ZQ7_INPUT_TRACE
// set, each step is traced as it is taken, with the seconds since the start.
class CXInputScript {
public:
    struct tagStep {
        std::function<bool()> ready;
        std::function<std::string()> input;
        std::string name;  // for the failure's message
    };
    static tagStep Step(std::function<bool()> ready, std::function<std::string()> input,
                        std::string name = "") {
        return {std::move(ready), std::move(input), std::move(name)};
    }
    static tagStep Step(std::function<bool()> ready, std::string input, std::string name = "") {
        return {std::move(ready), [input] { return input; }, std::move(name)};
    }

    CXInputScript() = default;
    ~CXInputScript() { Stop(); }
    CXInputScript(const CXInputScript&) = delete;
    CXInputScript& operator=(const CXInputScript&) = delete;

    // Runs the steps; the script ends once over answers true (never by itself without one), or at
    // the time-out. While active answers false no step runs. With repeatLastMs the last step's input
    // goes again that often while the script has not ended: a busy machine can lose the last key to
    // the toolkit's own doings.
    void Start(std::vector<tagStep> steps, int timeoutMs, std::function<void()> onTimeout = nullptr,
               std::function<bool()> over = nullptr, std::function<bool()> active = nullptr,
               int repeatLastMs = 0) {
        Stop();
        m_aSteps = std::move(steps);
        m_fOnTimeout = std::move(onTimeout);
        m_fOver = std::move(over);
        m_fActive = std::move(active);
        m_iRepeatTicks = repeatLastMs / kTickMs;
        m_uNext = 0;
        m_iIdle = 0;
        m_mStart = std::chrono::steady_clock::now();
        m_mUntil = m_mStart + std::chrono::milliseconds(timeoutMs);
        m_bTimedOut = false;
        m_uTick = g_timeout_add(kTickMs, Tick, this);
    }
    void Stop() {
        if (m_uTick) g_source_remove(m_uTick);
        m_uTick = 0;
        if (m_cInput.joinable()) m_cInput.join();
    }
    // Steps whose input has been started.
    size_t StepsTaken() const { return m_uNext; }
    // Every step taken and its input done.
    bool AllTaken() const { return m_uNext == m_aSteps.size() && !m_bTyping; }
    bool IsRunning() const { return m_uTick != 0; }
    bool TimedOut() const { return m_bTimedOut; }

private:
    static constexpr int kTickMs = 50;

    static gboolean Tick(gpointer data) {
        auto* self = static_cast<CXInputScript*>(data);
        if (self->m_fOver && self->m_fOver()) {
            self->m_uTick = 0;
            return G_SOURCE_REMOVE;
        }
        const bool active = !self->m_fActive || self->m_fActive();
        const size_t count = self->m_aSteps.size();
        if (active && !self->m_bTyping && self->m_iRepeatTicks > 0 && self->m_uNext == count && count > 0 &&
            ++self->m_iIdle >= self->m_iRepeatTicks) {
            self->m_iIdle = 0;
            --self->m_uNext;
        }
        while (active && !self->m_bTyping && self->m_uNext < count && self->m_aSteps[self->m_uNext].ready()) {
            if (std::getenv("ZQ7_INPUT_TRACE"))
                std::fprintf(
                    stderr, "%.1f s: step %zu %s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - self->m_mStart).count(),
                    self->m_uNext, self->m_aSteps[self->m_uNext].name.c_str());
            const std::string input = self->m_aSteps[self->m_uNext++].input();
            self->m_iIdle = 0;
            if (input.empty()) continue;
            const std::string command = "xdotool " + input;
            if (std::getenv("ZQ7_INPUT_TRACE")) std::fprintf(stderr, "  %s\n", command.c_str());
            if (self->m_cInput.joinable()) self->m_cInput.join();
            self->m_bTyping = true;
            self->m_cInput = std::thread([self, command] {
                if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
                self->m_bTyping = false;
            });
        }
        if (std::chrono::steady_clock::now() < self->m_mUntil) return G_SOURCE_CONTINUE;
        const size_t at = self->m_uNext < count ? self->m_uNext : count - 1;
        ADD_FAILURE() << "the input stopped at step " << self->m_uNext
                      << (count && !self->m_aSteps[at].name.empty()
                              ? std::string(" (").append(self->m_aSteps[at].name).append(")")
                              : std::string());
        self->m_uTick = 0;
        self->m_bTimedOut = true;
        if (self->m_fOnTimeout) self->m_fOnTimeout();
        return G_SOURCE_REMOVE;
    }

    std::vector<tagStep> m_aSteps;
    std::function<void()> m_fOnTimeout;
    std::function<bool()> m_fOver;
    std::function<bool()> m_fActive;
    int m_iRepeatTicks = 0;
    size_t m_uNext = 0;
    int m_iIdle = 0;
    std::chrono::steady_clock::time_point m_mStart, m_mUntil;
    bool m_bTimedOut = false;
    unsigned m_uTick = 0;
    std::atomic<bool> m_bTyping{false};
    std::thread m_cInput;
};
