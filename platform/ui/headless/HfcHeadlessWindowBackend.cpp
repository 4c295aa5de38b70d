/*
 * Simulates a window system in memory: windows that draw into a bitmap, and a pointer, keys and
 * drags that a test drives. The backend owns the windows in one list and keeps their stacking
 * order, front first, in another. Mouse events go to the window holding the grab or else to the
 * frontmost one under the pointer, and keys go to the active window. Listeners may close windows
 * while they are being called, so a closed window leaves the stacking order but stays owned until
 * the backend goes.
 */
#include "platform/ui/headless/HfcHeadlessWindowBackend.h"

#include <algorithm>
#include <cstring>

#include "platform/core/HfcTime.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcKeyTable.h"
#include "platform/ui/HfcMouse.h"

namespace {

uint64_t HeadlessLoopClock() {
    // The cast gives null both for no loop and for a loop of another kind, so only a headless loop
    // lends its time.
    auto* loop = dynamic_cast<CHfcHeadlessEventLoop*>(HfcGetEventLoop());
    return loop ? loop->GetNowMs() : HfcGetMonotonicMs();
}

bool Inside(const tagHfcRect& r, int x, int y) {
    // Right and bottom lie outside: a rectangle from 0 to 10 holds 9 but not 10, so neighbours
    // that touch share no pixel.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

void HfcUseHeadlessLoopClock(bool on) {
    HfcSetTimeSource(on ? &HeadlessLoopClock : nullptr);
}

// --- the window ---

CHfcHeadlessWindow::CHfcHeadlessWindow(CHfcHeadlessWindowBackend* backend, const tagHfcWindowParam& param,
                                       CHfcPlatformWindowListener* listener)
    : m_pBackend(backend), m_mParam(param), m_pListener(listener), m_sTitle(param.title) {
    // Right and bottom are exclusive: x 10 with width 300 gives right 310.
    m_mContent = {param.x, param.y, param.x + param.width, param.y + param.height};
    m_mScreen.Create(param.width, param.height);
}

void CHfcHeadlessWindow::SetIcon(const std::vector<const CHfcBmp*>& pictures) {
    // Each call replaces the sizes of the one before, and null pictures are skipped.
    m_aIconSizes.clear();
    for (const CHfcBmp* picture : pictures)
        if (picture) m_aIconSizes.emplace_back(picture->GetWidth(), picture->GetHeight());
}

void CHfcHeadlessWindow::Show() {
    if (m_bDisposed || m_bVisible) return;
    m_bVisible = true;
    // The system asks for the whole content when a window first appears.
    m_pListener->OnPlatformPaint();
}

void CHfcHeadlessWindow::Hide() {
    if (m_bDisposed || !m_bVisible) return;
    m_bVisible = false;
    // A hidden window can't stay active. The backend's pointer is cleared before the listener
    // hears of it, and no other window is activated in its place.
    if (m_pBackend->m_pActive == this) {
        m_pBackend->m_pActive = nullptr;
        m_pListener->OnPlatformActivated(false);
    }
}

void CHfcHeadlessWindow::Activate() {
    if (!m_bDisposed) m_pBackend->ActivateWindow(this);
}

bool CHfcHeadlessWindow::IsActive() const {
    return m_pBackend->m_pActive == this;
}

bool CHfcHeadlessWindow::Collapse() {
    if (m_bDisposed) return false;
    // A collapsed window is passed over by WindowAt but keeps its visible flag, its place in the
    // order and its activation.
    m_bCollapsed = true;
    return true;
}

bool CHfcHeadlessWindow::Expand() {
    if (m_bDisposed) return false;
    m_bCollapsed = false;
    return true;
}

// The top left corner stays where it is. If the bitmap can't be made, the content rectangle keeps
// its old size.
bool CHfcHeadlessWindow::SetContentSize(int width, int height) {
    // The screen is device pixels, whatever scale the window composing into it gave it.
    if (m_bDisposed || !m_mScreen.Create(width, height)) return false;
    m_mContent.right = m_mContent.left + width;
    m_mContent.bottom = m_mContent.top + height;
    return true;
}

void CHfcHeadlessWindow::Present(const CHfcBmp& frame, const tagHfcRect* rects, const uint8_t* opaque,
                                 int count) {
    if (m_bDisposed || !rects || count <= 0) return;
    ++m_iPresentCount;
    // The rectangles are kept as the caller gave them, before clipping, so a test sees exactly
    // what was asked for.
    m_aLastPresented.assign(rects, rects + count);
    // Without opacity flags every rectangle is noted as not opaque.
    m_aLastPresentedOpaque.assign(size_t(count), false);
    if (opaque)
        for (int i = 0; i < count; ++i) m_aLastPresentedOpaque[size_t(i)] = opaque[i] != 0;
    if (!m_mScreen.LockPixels()) return;
    for (int i = 0; i < count; ++i) {
        const tagHfcRect& r = rects[i];
        // Clipped to both the frame and the screen, as the two may differ in size. A rectangle
        // from -5 to 20 on a screen and frame 15 wide covers 0 to 15.
        const int left = std::max(r.left, 0), top = std::max(r.top, 0);
        const int right = std::min({r.right, frame.GetDeviceWidth(), m_mScreen.GetDeviceWidth()});
        const int bottom = std::min({r.bottom, frame.GetDeviceHeight(), m_mScreen.GetDeviceHeight()});
        if (right <= left || bottom <= top) continue;
        // Pixels are added up for each rectangle, so where two overlap the shared part counts
        // twice.
        m_iPresentedPixels += int64_t(right - left) * (bottom - top);
        // A frame composed in the screen itself is there already.
        if (&frame == &m_mScreen) continue;
        // Copied row by row at 4 bytes a pixel: left 2 and right 10 move 32 bytes.
        for (int y = top; y < bottom; ++y)
            std::memcpy(m_mScreen.GetRow(y) + left, frame.GetRow(y) + left, size_t(right - left) * 4);
    }
    m_mScreen.UnlockPixels();
}

// Clears the counts and the last rectangles; the pixels on the screen stay.
void CHfcHeadlessWindow::ResetPresentCounts() {
    m_iPresentCount = 0;
    m_iPresentedPixels = 0;
    m_aLastPresented.clear();
    m_aLastPresentedOpaque.clear();
}

void CHfcHeadlessWindow::MoveTo(int x, int y) {
    if (m_bDisposed) return;
    // The size is taken before the rectangle is overwritten, so a move never resizes.
    const int w = m_mContent.right - m_mContent.left, h = m_mContent.bottom - m_mContent.top;
    m_mContent = {x, y, x + w, y + h};
    m_pListener->OnPlatformMoved(x, y);
}

void CHfcHeadlessWindow::PressCloseBox() {
    // A window created without bit 0x1 in its attributes ignores the press.
    if (m_bDisposed || !(m_mParam.attributes & 0x1)) return;
    // The listener decides: true disposes of the window here, false leaves it open. If the
    // listener has disposed of it already, the second Dispose returns at once.
    if (m_pListener->OnPlatformCloseRequest()) Dispose();
}

bool CHfcHeadlessWindow::PressMenuKey() {
    return !m_bDisposed && m_pListener->OnPlatformMenuKey();
}

void CHfcHeadlessWindow::Dispose() {
    if (m_bDisposed) return;
    // Set before anything else, so a listener that calls Dispose again from its notice gets no
    // second one. By that time the backend no longer lists the window either.
    m_bDisposed = true;
    m_bVisible = false;
    m_pBackend->Forget(this);
    m_pListener->OnPlatformDisposed();
}

// --- the window system ---

CHfcHeadlessWindowBackend::~CHfcHeadlessWindowBackend() {
    // Windows still standing go without reaching their owners, which are being torn down.
    m_aWindows.clear();
    m_aOwned.clear();
}

CHfcPlatformWindow* CHfcHeadlessWindowBackend::CreatePlatformWindow(const tagHfcWindowParam& param,
                                                                    CHfcPlatformWindowListener* listener) {
    if (!listener || param.width <= 0 || param.height <= 0 || m_bRefuseNewWindows) return nullptr;
    try {
        auto window = std::make_unique<CHfcHeadlessWindow>(this, param, listener);
        // The constructor can't report a bitmap that failed, so an empty screen is taken as the
        // sign of it.
        if (window->GetScreen().GetWidth() <= 0) return nullptr;
        // A new window goes to the front of the order without becoming the active one.
        m_aWindows.insert(m_aWindows.begin(), window.get());
        m_aOwned.push_back(std::move(window));
        return m_aOwned.back().get();
    } catch (...) {
        return nullptr;
    }
}

// Clears every pointer the backend uses to choose a target, so no further input is sent to the
// window. The object stays in m_aOwned, which lets callers up the stack still read its disposed
// flag.
void CHfcHeadlessWindowBackend::Forget(CHfcHeadlessWindow* window) {
    m_aWindows.erase(std::remove(m_aWindows.begin(), m_aWindows.end(), window), m_aWindows.end());
    if (m_pActive == window) m_pActive = nullptr;
    if (m_pGrab == window) m_pGrab = nullptr;
    if (m_pDragOver == window) m_pDragOver = nullptr;
}

void CHfcHeadlessWindowBackend::BringToFront(CHfcHeadlessWindow* window) {
    auto it = std::find(m_aWindows.begin(), m_aWindows.end(), window);
    // Moves the one window and keeps the order of the rest: A, B, C with C chosen becomes C, A, B.
    // A window no longer listed is ignored.
    if (it != m_aWindows.end()) std::rotate(m_aWindows.begin(), it, it + 1);
}

void CHfcHeadlessWindowBackend::ChangeWindowScale(int scale) {
    if (scale == m_iWindowScale) return;
    m_iWindowScale = scale;
    // A window told may make or close others: the list is copied first.
    const std::vector<CHfcHeadlessWindow*> windows = m_aWindows;
    // Each window is looked up again before it is told, since an earlier listener may have closed
    // it. Windows made meanwhile aren't in the copy and hear nothing.
    for (CHfcHeadlessWindow* window : windows)
        if (std::find(m_aWindows.begin(), m_aWindows.end(), window) != m_aWindows.end() &&
            !window->IsDisposed())
            window->GetListener()->OnPlatformScaleChanged();
}

bool CHfcHeadlessWindowBackend::GetPointerPosition(tagHfcPoint* point) {
    if (!point) return false;
    *point = m_mPointer;
    return true;
}

bool CHfcHeadlessWindowBackend::GetDesktopRect(tagHfcRect* rect) {
    // An empty or inverted desktop rectangle counts as having no desktop.
    if (!rect || m_mDesktop.right <= m_mDesktop.left || m_mDesktop.bottom <= m_mDesktop.top) return false;
    *rect = m_mDesktop;
    return true;
}

bool CHfcHeadlessWindowBackend::GetWorkAreaAt(const tagHfcPoint& point, tagHfcRect* rect) {
    tagHfcRect nearest{0, 0, 0, 0};
    if (!rect || !GetDesktopRect(&nearest)) return false;
    // The distance from the point to a rectangle, squared (0 inside it).
    const auto distance = [&point](const tagHfcRect& r) {
        // The last pixel inside is right - 1: for a rectangle from 0 to 100, a point at 105 is 6
        // away. The 64-bit terms keep the subtractions from overflowing.
        const int64_t dx =
            std::max({int64_t(r.left) - point.x, int64_t(point.x) - (r.right - 1), int64_t(0)});
        const int64_t dy =
            std::max({int64_t(r.top) - point.y, int64_t(point.y) - (r.bottom - 1), int64_t(0)});
        return dx * dx + dy * dy;
    };
    // The desktop rectangle is the first candidate and a monitor must be strictly nearer to
    // replace it. A point inside the desktop therefore answers the desktop, and on a tie the
    // earlier candidate stays.
    for (const tagHfcRect& monitor : m_aMonitors)
        if (distance(monitor) < distance(nearest)) nearest = monitor;
    *rect = nearest;
    return true;
}

void CHfcHeadlessWindowBackend::GetDoubleClickSettings(uint32_t* intervalMs, int* distance) {
    if (intervalMs) *intervalMs = kDoubleClickMs;
    if (distance) *distance = kDoubleClickDistance;
}

uint32_t CHfcHeadlessWindowBackend::Now() const {
    // Cut to 32 bits, so the time stamps wrap after about 49.7 days.
    return uint32_t(HeadlessLoopClock());
}

CHfcHeadlessWindow* CHfcHeadlessWindowBackend::WindowAt(int x, int y) const {
    // The list runs from front to back, so the first hit is the window the user would see there.
    for (CHfcHeadlessWindow* window : m_aWindows)
        if (window->m_bVisible && !window->m_bCollapsed && Inside(window->m_mContent, x, y)) return window;
    return nullptr;
}

// Null is allowed and leaves no window active. A hidden or disposed window can't be activated.
void CHfcHeadlessWindowBackend::ActivateWindow(CHfcHeadlessWindow* window) {
    if (window && (window->m_bDisposed || !window->m_bVisible)) return;
    // Done before the check below, so activating the active window still raises it.
    if (window) BringToFront(window);
    if (m_pActive == window) return;
    CHfcHeadlessWindow* previous = m_pActive;
    // Changed before either listener is called, so both find the new active window if they ask.
    m_pActive = window;
    if (previous) previous->m_pListener->OnPlatformActivated(false);
    // The window may have gone while the previous one heard of it.
    if (window && m_pActive == window) window->m_pListener->OnPlatformActivated(true);
}

void CHfcHeadlessWindowBackend::SendMouse(tagHfcMouseEvent event, CHfcHeadlessWindow* target) {
    // The time is stamped here, so the callers leave it unset.
    event.timeMs = Now();
    if (target) {
        // The listener may dispose of the target during this call; its flag can still be read
        // afterwards because the backend goes on owning it.
        const bool handled = target->m_pListener->OnPlatformMouse(event);
        // A press the window left to the system activates it.
        if (!handled && event.kind == tagHfcMouseEvent::kPress && !target->m_bDisposed && !target->IsActive())
            ActivateWindow(target);
    } else if (CHfcMouse* mouse = CHfcMouse::GetInstance()) {
        // An event over no window goes to the application's mouse object, if there is one.
        mouse->OnApplicationEvent(event);
    }
}

void CHfcHeadlessWindowBackend::MovePointer(int x, int y, int modifiers) {
    // Stored before the event is sent, so a listener asking for the pointer gets the position in
    // the event.
    m_mPointer = {x, y};
    tagHfcMouseEvent event;
    event.kind = tagHfcMouseEvent::kMove;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    event.buttonHeld = m_iButtons != 0;
    // While a button holds the grab, the window keeps getting the moves even when the pointer has
    // left it.
    SendMouse(event, m_pGrab ? m_pGrab : WindowAt(x, y));
}

void CHfcHeadlessWindowBackend::PressButton(int button, int modifiers) {
    CHfcHeadlessWindow* target = m_pGrab ? m_pGrab : WindowAt(m_mPointer.x, m_mPointer.y);
    // The first button down takes the grab, and further buttons go to the same window. A press
    // over no window leaves no grab.
    if (m_iButtons == 0) m_pGrab = target;
    // Button 1 is bit 0 and button 3 is bit 2, value 4. Numbers outside 1 to 16 are still sent but
    // not remembered as held.
    if (button >= 1 && button <= 16) m_iButtons |= 1 << (button - 1);
    tagHfcMouseEvent event;
    event.kind = tagHfcMouseEvent::kPress;
    event.button = button;
    event.x = m_mPointer.x;
    event.y = m_mPointer.y;
    event.modifiers = modifiers;
    SendMouse(event, target);
}

void CHfcHeadlessWindowBackend::ReleaseButton(int button, int modifiers) {
    // The target is chosen before the grab is dropped, so the last release reaches the window that
    // had the press, wherever the pointer is now.
    CHfcHeadlessWindow* target = m_pGrab ? m_pGrab : WindowAt(m_mPointer.x, m_mPointer.y);
    if (button >= 1 && button <= 16) m_iButtons &= ~(1 << (button - 1));
    // The grab lasts until no button is down: with 1 and 3 held, releasing 1 leaves 4 and the grab
    // stays.
    if (m_iButtons == 0) m_pGrab = nullptr;
    tagHfcMouseEvent event;
    event.kind = tagHfcMouseEvent::kRelease;
    event.button = button;
    event.x = m_mPointer.x;
    event.y = m_mPointer.y;
    event.modifiers = modifiers;
    SendMouse(event, target);
}

void CHfcHeadlessWindowBackend::MoveInWindow(CHfcPlatformWindow* window, int x, int y, int modifiers) {
    // Turns window coordinates into screen ones: 5, 6 in a window at 100, 50 is 105, 56. Without a
    // window they are taken as screen coordinates.
    const tagHfcRect content = window ? window->GetContentRect() : tagHfcRect{0, 0, 0, 0};
    MovePointer(content.left + x, content.top + y, modifiers);
}

void CHfcHeadlessWindowBackend::Click(CHfcPlatformWindow* window, int x, int y, int button, int modifiers) {
    // The click goes through the pointer like any other, so a window lying in front, or one
    // holding the grab, gets it instead of the one named.
    MoveInWindow(window, x, y, modifiers);
    PressButton(button, modifiers);
    ReleaseButton(button, modifiers);
}

void CHfcHeadlessWindowBackend::Wheel(int axis, int delta, int modifiers) {
    tagHfcMouseEvent event;
    event.kind = tagHfcMouseEvent::kWheel;
    event.x = m_mPointer.x;
    event.y = m_mPointer.y;
    event.axis = axis;
    event.delta = delta;
    event.modifiers = modifiers;
    SendMouse(event, m_pGrab ? m_pGrab : WindowAt(m_mPointer.x, m_mPointer.y));
}

void CHfcHeadlessWindowBackend::BreakGrab() {
    m_pGrab = nullptr;
    m_iButtons = 0;
    // Works on a copy because the listener may change the list, and stops after the first window,
    // which is the frontmost.
    for (CHfcHeadlessWindow* window : std::vector<CHfcHeadlessWindow*>(m_aWindows))
        if (!window->m_bDisposed) {
            window->m_pListener->OnPlatformGrabBroken();
            break;
        }
}

void CHfcHeadlessWindowBackend::SendKey(const tagHfcKeyEvent& event) {
    // With no active window the key is dropped.
    if (m_pActive) m_pActive->m_pListener->OnPlatformKey(event);
}

void CHfcHeadlessWindowBackend::TypeKey(uint32_t keysym, uint32_t unicode, int modifiers) {
    tagHfcKeyCode code;
    // A key the table can't translate sends neither a press nor a release.
    if (!HfcTranslateKey(keysym, unicode, &code)) return;
    tagHfcKeyEvent event;
    event.character = code.character;
    event.key = code.key;
    event.modifiers = modifiers;
    event.kind = tagHfcKeyEvent::kDown;
    SendKey(event);
    event.kind = tagHfcKeyEvent::kUp;
    // The active window is looked up again for the release, so if the press moved the activation,
    // the release goes to the new window.
    SendKey(event);
}

// --- drags ---

CHfcHeadlessWindow* CHfcHeadlessWindowBackend::DragTargetAt(int x, int y,
                                                            const std::vector<tagHfcDragRecord>& records,
                                                            int modifiers) {
    // Finds the window that takes drags at the point and, on the way, tells the previous one that
    // the drag has left it. Both moving and dropping rely on that.
    CHfcHeadlessWindow* over = WindowAt(x, y);
    if (over && !over->m_bDragReceive) over = nullptr;
    if (m_pDragOver && m_pDragOver != over) {
        CHfcHeadlessWindow* left = m_pDragOver;
        // Cleared before the call, so a drag call made from the listener doesn't send the leave
        // message twice.
        m_pDragOver = nullptr;
        left->m_pListener->OnPlatformDrag(kHfcDragLeaveWindow, records, x, y, modifiers);
    }
    return over;
}

void CHfcHeadlessWindowBackend::DragMoveTo(int x, int y, const std::vector<tagHfcDragRecord>& records,
                                           int modifiers) {
    CHfcHeadlessWindow* over = DragTargetAt(x, y, records, modifiers);
    if (!over) {
        m_iLastDragEffect = 0;
        return;
    }
    // The first move over a window is an enter, and later ones are moves inside it until the drag
    // leaves.
    const int message = m_pDragOver == over ? kHfcDragInWindow : kHfcDragEnterWindow;
    m_pDragOver = over;
    m_iLastDragEffect = over->m_pListener->OnPlatformDrag(message, records, x, y, modifiers);
}

int CHfcHeadlessWindowBackend::DragDrop(int x, int y, const std::vector<tagHfcDragRecord>& records,
                                        int modifiers) {
    CHfcHeadlessWindow* over = DragTargetAt(x, y, records, modifiers);
    // The drop ends the drag, so the receiving window gets no leave message after it.
    m_pDragOver = nullptr;
    if (!over) return 0;
    return over->m_pListener->OnPlatformDrop(records, x, y, modifiers);
}

void CHfcHeadlessWindowBackend::DragCancel() {
    CHfcHeadlessWindow* left = m_pDragOver;
    m_pDragOver = nullptr;
    // A cancelled drag has no place or records to give, so the leave message carries an empty list
    // and zeros.
    if (left) left->m_pListener->OnPlatformDrag(kHfcDragLeaveWindow, {}, 0, 0, 0);
}

std::vector<tagHfcDragRecord> CHfcHeadlessWindowBackend::RecordsOf(const CHfcDragFlavor& flavor) {
    std::vector<tagHfcDragRecord> records;
    for (int i = 0; i < flavor.GetCount(); ++i) {
        const CHfcDragFlavor::tagFlavorData* data = flavor.GetRecord(i);
        tagHfcDragRecord record;
        record.type = data->type;
        record.item = data->item;
        record.path = data->path;
        // A record without data is still added with empty bytes, so the result matches the flavor
        // in count and order.
        if (data->data && data->size > 0) {
            const auto* bytes = static_cast<const unsigned char*>(data->data);
            record.bytes.assign(bytes, bytes + data->size);
        }
        records.push_back(std::move(record));
    }
    return records;
}

int CHfcHeadlessWindowBackend::TrackDrag(CHfcDragFlavor& flavor, int xOffset, int yOffset) {
    ++m_iTrackedDrags;
    // The system's drag takes the pointer: the buttons are up once it ends.
    m_pGrab = nullptr;
    // Both are reset before the script runs, so pointer calls it makes start with no button held
    // and no grab.
    m_iButtons = 0;
    // Without a script the drag ends at once with 0.
    if (!m_fDragScript) return 0;
    return m_fDragScript(flavor, xOffset, yOffset);
}
