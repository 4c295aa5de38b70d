#pragma once

#include <map>

#include "platform/core/HfcEventLoop.h"

typedef struct _GSource GSource;
typedef struct _GMainContext GMainContext;

// The event loop on GLib's default main context, which the window system's events run on too.
// Posted events come through a source of our own; timers are GLib timeouts.
class CHfcGlibEventLoop : public CHfcEventLoop {
public:
    CHfcGlibEventLoop() = default;
    ~CHfcGlibEventLoop() override;

    bool Create() override;
    void Run() override;
    void RunModal(CHfcModalRun& run) override;
    void ProcessMessage() override;
    uint32_t InstallTimer(uint32_t periodMs, std::function<void()> callback) override;
    bool RemoveTimer(uint32_t timerId) override;
    uint32_t CallBeforeWait(std::function<void()> callback) override;
    bool CancelCallBeforeWait(uint32_t callId) override;
    bool SetQuitRequestHandler(std::function<void()> handler) override;
    void DropQuitRequest() override;

protected:
    void Wakeup() override;
    void OnHoldEnded() override;

private:
    struct tagTimer {
        uint32_t m_uPeriodMs = 0;
        std::function<void()> m_fCallback;
        unsigned m_uSourceId = 0;
        bool m_bFirst = true;
        bool m_bFiring = false;
        bool m_bRemoved = false;
    };
    struct tagBeforeWait {
        std::function<void()> m_fCallback;
        unsigned m_uSourceId = 0;
    };
    struct tagPostedSource;
    // A timer or a call before the wait, by its id.
    struct tagTimerRef {
        CHfcGlibEventLoop* m_pLoop;
        uint32_t m_uId;
    };

    static int OnPostedPrepare(GSource* source, int* timeout);
    static int OnPostedCheck(GSource* source);
    static int OnPostedDispatch(GSource* source, int (*)(void*), void*);
    static int OnTimer(void* data);
    static int OnBeforeWait(void* data);
    static int OnQuitSignal(void* data);
    static int OnWaitingQuitRequest(void* data);
    unsigned AddTimerSource(uint32_t ms, uint32_t timerId);
    bool PostedReady();
    void RunUntil(const std::atomic<bool>& ended);

    GMainContext* m_pContext = nullptr;
    GSource* m_pPostedSource = nullptr;
    // While ProcessMessage() pumps the context, posted events are left for the next call.
    int m_iHoldPosted = 0;
    uint32_t m_uNextTimerId = 1;
    std::map<uint32_t, tagTimer> m_mTimers;
    uint32_t m_uNextCallId = 1;
    // The calls before the wait asked for and not yet made.
    std::map<uint32_t, tagBeforeWait> m_mBeforeWait;
    std::function<void()> m_fQuitHandler;
    unsigned m_auSignalSources[3] = {0, 0, 0};
    unsigned m_uWaitingQuitSource = 0;
};
