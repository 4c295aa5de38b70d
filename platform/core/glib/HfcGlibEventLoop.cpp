#include "platform/core/glib/HfcGlibEventLoop.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <iterator>

struct CHfcGlibEventLoop::tagPostedSource {
    GSource m_mSource;
    CHfcGlibEventLoop* m_pLoop;
};

namespace {
GSourceFuncs g_mPostedFuncs = {};
}

CHfcGlibEventLoop::~CHfcGlibEventLoop() {
    m_bCreated = false;
    for (auto& [id, timer] : m_mTimers)
        if (timer.m_uSourceId) g_source_remove(timer.m_uSourceId);
    m_mTimers.clear();
    for (const auto& [id, call] : m_mBeforeWait) g_source_remove(call.m_uSourceId);
    m_mBeforeWait.clear();
    for (unsigned& id : m_auSignalSources)
        if (id) g_source_remove(id);
    if (m_uWaitingQuitSource) g_source_remove(m_uWaitingQuitSource);
    if (m_pPostedSource) {
        g_source_destroy(m_pPostedSource);
        g_source_unref(m_pPostedSource);
    }
    if (m_pContext) g_main_context_unref(m_pContext);
}

bool CHfcGlibEventLoop::Create() {
    if (m_bCreated) return false;
    m_pContext = g_main_context_ref(g_main_context_default());
    g_mPostedFuncs.prepare = &CHfcGlibEventLoop::OnPostedPrepare;
    g_mPostedFuncs.check = &CHfcGlibEventLoop::OnPostedCheck;
    g_mPostedFuncs.dispatch = &CHfcGlibEventLoop::OnPostedDispatch;
    m_pPostedSource = g_source_new(&g_mPostedFuncs, sizeof(tagPostedSource));
    reinterpret_cast<tagPostedSource*>(m_pPostedSource)->m_pLoop = this;
    // A handler dispatched from here may run ProcessMessage() or a modal loop, which must deliver
    // posted events again.
    g_source_set_can_recurse(m_pPostedSource, TRUE);
    g_source_set_name(m_pPostedSource, "posted events");
    g_source_attach(m_pPostedSource, m_pContext);
    m_bCreated = true;
    return true;
}

bool CHfcGlibEventLoop::PostedReady() {
    return m_iHoldPosted == 0 && !IsHeld() && HasPosted();
}

int CHfcGlibEventLoop::OnPostedPrepare(GSource* source, int* timeout) {
    *timeout = -1;
    return reinterpret_cast<tagPostedSource*>(source)->m_pLoop->PostedReady();
}

int CHfcGlibEventLoop::OnPostedCheck(GSource* source) {
    return reinterpret_cast<tagPostedSource*>(source)->m_pLoop->PostedReady();
}

int CHfcGlibEventLoop::OnPostedDispatch(GSource* source, int (*)(void*), void*) {
    reinterpret_cast<tagPostedSource*>(source)->m_pLoop->DispatchPosted();
    return G_SOURCE_CONTINUE;
}

void CHfcGlibEventLoop::Wakeup() {
    if (m_pContext) g_main_context_wakeup(m_pContext);
}

void CHfcGlibEventLoop::RunUntil(const std::atomic<bool>& ended) {
    if (!m_pContext) return;
    // A nested run inside ProcessMessage() delivers posted events as any run does.
    int held = m_iHoldPosted;
    m_iHoldPosted = 0;
    while (!ended.load(std::memory_order_acquire)) g_main_context_iteration(m_pContext, TRUE);
    m_iHoldPosted = held;
}

void CHfcGlibEventLoop::Run() {
    RunUntil(m_bQuit);
    m_bQuit = false;
}

void CHfcGlibEventLoop::RunModal(CHfcModalRun& run) {
    RunUntil(EndedFlag(run));
}

void CHfcGlibEventLoop::ProcessMessage() {
    if (!m_pContext) return;
    DispatchPosted();
    // Dispatches what is ready now (timers, window-system events) and never waits; events posted
    // meanwhile stay queued. The window system's source hands out one event a pass, so a key
    // pressed during a long operation needs several: passes go on until a mark just below the
    // events' priority comes up, which is when none of them is ready any more (a source that is
    // always ready holds the operation up for a few passes only). One more pass then does what
    // waits behind the events, as a single pass did when none was ready.
    constexpr int kMostPasses = 64;
    ++m_iHoldPosted;
    bool drained = false;
    GSource* mark = g_idle_source_new();
    g_source_set_priority(mark, G_PRIORITY_DEFAULT + 1);
    g_source_set_callback(
        mark,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &drained, nullptr);
    g_source_attach(mark, m_pContext);
    for (int pass = 0; pass < kMostPasses && !drained; ++pass) g_main_context_iteration(m_pContext, FALSE);
    g_source_destroy(mark);
    g_source_unref(mark);
    g_main_context_iteration(m_pContext, FALSE);
    --m_iHoldPosted;
}

unsigned CHfcGlibEventLoop::AddTimerSource(uint32_t ms, uint32_t timerId) {
    auto* ref = new tagTimerRef{this, timerId};
    GSource* source = g_timeout_source_new(ms);
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, &OnTimer, ref, [](void* data) { delete static_cast<tagTimerRef*>(data); });
    // A turn ends on a grid of the period's length that every timer of that period shares: timers
    // of one period then wake the loop together from their first turn on, instead of each at its
    // own moment.
    if (ms > 0) {
        const gint64 period = gint64(ms) * 1000;
        g_source_set_ready_time(source, (g_get_monotonic_time() / period + 1) * period);
    }
    const unsigned id = g_source_attach(source, nullptr);
    g_source_unref(source);
    return id;
}

int CHfcGlibEventLoop::OnTimer(void* data) {
    // The timer is looked up by id, so a source that outlived its timer finds nothing.
    const auto* ref = static_cast<const tagTimerRef*>(data);
    CHfcGlibEventLoop* self = ref->m_pLoop;
    const uint32_t id = ref->m_uId;
    auto it = self->m_mTimers.find(id);
    if (it == self->m_mTimers.end()) return G_SOURCE_REMOVE;
    tagTimer& timer = it->second;  // stays put: removal waits until the callback has returned
    if (!self->IsHeld()) {
        timer.m_bFiring = true;
        try {
            std::function<void()> callback = timer.m_fCallback;
            callback();
        } catch (...) {
        }
        timer.m_bFiring = false;
    }
    if (timer.m_bRemoved) {
        self->m_mTimers.erase(id);
        return G_SOURCE_REMOVE;
    }
    // Each turn ends on the period's grid (the first firing came at once): a firing that came late
    // under load does not move the timer off the grid that the others of its period keep.
    timer.m_bFirst = false;
    timer.m_uSourceId = self->AddTimerSource(timer.m_uPeriodMs, id);
    return G_SOURCE_REMOVE;
}

uint32_t CHfcGlibEventLoop::InstallTimer(uint32_t periodMs, std::function<void()> callback) {
    if (!m_bCreated || !callback) return 0;
    try {
        uint32_t id = m_uNextTimerId++;
        tagTimer& timer = m_mTimers[id];
        timer.m_uPeriodMs = periodMs ? periodMs : 1;
        timer.m_fCallback = std::move(callback);
        // A zero timeout is ready at the loop's next pass, never inside this call.
        timer.m_uSourceId = AddTimerSource(0, id);
        return id;
    } catch (...) {
        return 0;
    }
}

bool CHfcGlibEventLoop::RemoveTimer(uint32_t timerId) {
    auto it = m_mTimers.find(timerId);
    if (it == m_mTimers.end() || it->second.m_bRemoved) return false;
    if (it->second.m_bFiring) {
        it->second.m_bRemoved = true;
        return true;
    }
    if (it->second.m_uSourceId) g_source_remove(it->second.m_uSourceId);
    m_mTimers.erase(it);
    return true;
}

uint32_t CHfcGlibEventLoop::CallBeforeWait(std::function<void()> callback) {
    if (!m_bCreated || !callback) return 0;
    try {
        const uint32_t id = m_uNextCallId++;
        tagBeforeWait& call = m_mBeforeWait[id];
        call.m_fCallback = std::move(callback);
        // An idle source below every event source of the default priority (the window system's
        // events, posted events, timers) and above the toolkit's layout and redraw: it runs once
        // the events that are ready have been dispatched, and what it draws is painted in the
        // same pass.
        GSource* source = g_idle_source_new();
        g_source_set_priority(source, G_PRIORITY_HIGH_IDLE);
        g_source_set_name(source, "before wait");
        g_source_set_callback(source, &OnBeforeWait, new tagTimerRef{this, id},
                              [](void* data) { delete static_cast<tagTimerRef*>(data); });
        call.m_uSourceId = g_source_attach(source, m_pContext);
        g_source_unref(source);
        return id;
    } catch (...) {
        return 0;
    }
}

int CHfcGlibEventLoop::OnBeforeWait(void* data) {
    const auto* ref = static_cast<const tagTimerRef*>(data);
    CHfcGlibEventLoop* self = ref->m_pLoop;
    auto it = self->m_mBeforeWait.find(ref->m_uId);
    if (it == self->m_mBeforeWait.end()) return G_SOURCE_REMOVE;
    // Made once: the call is forgotten before it runs, so it may ask for another.
    std::function<void()> callback = std::move(it->second.m_fCallback);
    self->m_mBeforeWait.erase(it);
    try {
        callback();
    } catch (...) {
    }
    return G_SOURCE_REMOVE;
}

bool CHfcGlibEventLoop::CancelCallBeforeWait(uint32_t callId) {
    auto it = m_mBeforeWait.find(callId);
    if (it == m_mBeforeWait.end()) return false;
    g_source_remove(it->second.m_uSourceId);
    m_mBeforeWait.erase(it);
    return true;
}

int CHfcGlibEventLoop::OnQuitSignal(void* data) {
    auto* self = static_cast<CHfcGlibEventLoop*>(data);
    self->NoteQuitRequest();
    if (self->IsQuitHeld())
        self->HoldQuitRequest();
    else if (self->m_fQuitHandler)
        self->m_fQuitHandler();
    return G_SOURCE_CONTINUE;
}

int CHfcGlibEventLoop::OnWaitingQuitRequest(void* data) {
    auto* self = static_cast<CHfcGlibEventLoop*>(data);
    self->m_uWaitingQuitSource = 0;
    OnQuitSignal(data);
    return G_SOURCE_REMOVE;
}

void CHfcGlibEventLoop::OnHoldEnded() {
    // Delivered from the loop, not from inside whatever ended the hold.
    if (!m_bQuitRequestWaiting || m_uWaitingQuitSource) return;
    m_bQuitRequestWaiting = false;
    m_uWaitingQuitSource = g_idle_add(&OnWaitingQuitRequest, this);
}

void CHfcGlibEventLoop::DropQuitRequest() {
    CHfcEventLoop::DropQuitRequest();
    if (m_uWaitingQuitSource) g_source_remove(m_uWaitingQuitSource);
    m_uWaitingQuitSource = 0;
}

bool CHfcGlibEventLoop::SetQuitRequestHandler(std::function<void()> handler) {
    if (!m_bCreated) return false;
    m_fQuitHandler = std::move(handler);
    if (!m_fQuitHandler) {
        // Without a handler the signals take their default course again.
        for (unsigned& id : m_auSignalSources)
            if (id) g_source_remove(id);
        for (unsigned& id : m_auSignalSources) id = 0;
        return true;
    }
    // The terminal closed or the session ended (SIGHUP) asks as an interrupt or a termination does.
    static const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    bool all = true;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (!m_auSignalSources[i]) m_auSignalSources[i] = g_unix_signal_add(kSignals[i], &OnQuitSignal, this);
        all = all && m_auSignalSources[i];
    }
    return all;
}
