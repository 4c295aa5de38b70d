// The input half of CHfcWindow: the mouse, the keyboard and drags, from the system window to the
// layers.
#include <algorithm>

#include "platform/core/HfcAppBase.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcClickCounter.h"
#include "platform/ui/HfcDrag.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcKeyFocus.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowLayer.h"

namespace {

// Clicks are counted for the whole process, as the system does.
CHfcClickCounter& ClickCounter() {
    // Built on the first call and shared by all windows, so presses in two windows feed the same
    // count. The m_bClickSeen member of the window that gets the press then decides whether a
    // count above 1 may act as a double click there.
    static CHfcClickCounter counter;
    return counter;
}

// One button's three global handlers, held as pointers to members of CHfcMouseListener. Because
// they name the listener interface, the same entry can be called on the window or on whichever
// listener holds the capture.
struct tagButtonHandlers {
    bool (CHfcMouseListener::*down)(CHfcMouse*, int, int, int);
    bool (CHfcMouseListener::*doubleClick)(CHfcMouse*, int, int, int);
    bool (CHfcMouseListener::*up)(CHfcMouse*, int, int, int);
};

// Maps a button number to its handlers: 1 is left, 2 right and 3 middle, so button 2 reads
// handlers[1]. Any other number gives null, which callers must test before they call through the
// result.
const tagButtonHandlers* GlobalHandlersOf(int button) {
    static const tagButtonHandlers handlers[3] = {
        {&CHfcMouseListener::OnHfcMouseLButtonDownGlobal,
         &CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal,
         &CHfcMouseListener::OnHfcMouseLButtonUpGlobal},
        {&CHfcMouseListener::OnHfcMouseRButtonDownGlobal,
         &CHfcMouseListener::OnHfcMouseRButtonDoubleClickGlobal,
         &CHfcMouseListener::OnHfcMouseRButtonUpGlobal},
        {&CHfcMouseListener::OnHfcMouseMButtonDownGlobal,
         &CHfcMouseListener::OnHfcMouseMButtonDoubleClickGlobal,
         &CHfcMouseListener::OnHfcMouseMButtonUpGlobal},
    };
    return button >= 1 && button <= 3 ? &handlers[button - 1] : nullptr;
}

// The character a key gives the window when no key field took it, as the application key service
// expects it: the arrows and forward delete become their key numbers.
int WindowKeyCode(int character) {
    // The arrows do not map in sequence: 29 becomes 39 while 30 becomes 38. Characters outside
    // this table pass through unchanged, negative ones included.
    switch (character) {
        case 28:
            return 37;
        case 29:
            return 39;
        case 30:
            return 38;
        case 31:
            return 40;
        case 127:
            return 46;
        default:
            return character;
    }
}

}  // namespace

// Takes one system mouse event to the capture holder, or to this window when there is none.
// Presses and wheel moves return the listener's own answer at once. For releases and moves that
// answer is dropped, and the result is what the application's handler reports.
bool CHfcWindow::HandleMouse(const tagHfcMouseEvent& event) {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    if (!mouse) return false;
    bool handled = false;
    switch (event.kind) {
        case tagHfcMouseEvent::kPress: {
            // These values stand when there is no window backend to supply the system's double
            // click settings.
            uint32_t interval = 400;
            int distance = 4;
            if (CHfcWindowBackend* backend = HfcGetWindowBackend())
                backend->GetDoubleClickSettings(&interval, &distance);
            // The press is counted before the activity test, so the shared counter also knows
            // about clicks that only activate a window. That is why the count alone cannot decide
            // on a double click below.
            const int clicks =
                ClickCounter().Press(event.button, event.x, event.y, event.timeMs, interval, distance);
            if (!m_pPlatform->IsActive()) {
                // The click that activates a window is the system's: it neither reaches the content
                // nor starts a double click.
                mouse->ReleaseCapture();
                // Makes the next press in this window a plain one, whatever its count. If the
                // activating click counts 1 and a quick second click counts 2, the second still
                // goes to the down handler; a third that counts 3 goes to the double click
                // handler.
                m_bClickSeen = false;
                return false;
            }
            mouse->SetModifiers(event.modifiers);
            CHfcMouseListener* target = mouse->GetCapture() ? mouse->GetCapture() : this;
            const tagButtonHandlers* handlers = GlobalHandlersOf(event.button);
            // A button without handlers reaches no listener, but it still marks the window as
            // clicked, so a later press with a count above 1 may be a double click.
            if (!handlers) {
                m_bClickSeen = true;
                return false;
            }
            // m_bClickSeen is read before it is set, so the flag tells of earlier presses and not
            // of this one. Any count above 1 selects the double click handler, not just 2.
            const bool twice = clicks > 1 && m_bClickSeen;
            m_bClickSeen = true;
            return (target->*(twice ? handlers->doubleClick : handlers->down))(mouse, event.x, event.y,
                                                                               event.modifiers);
        }
        case tagHfcMouseEvent::kRelease: {
            CHfcMouseListener* target = mouse->GetCapture() ? mouse->GetCapture() : this;
            // Buttons outside 1 to 3 skip the listener, yet their release still goes on to the
            // application's handler after the switch.
            if (const tagButtonHandlers* handlers = GlobalHandlersOf(event.button))
                (target->*handlers->up)(mouse, event.x, event.y, event.modifiers);
            break;
        }
        case tagHfcMouseEvent::kMove: {
            CHfcMouseListener* target = mouse->GetCapture() ? mouse->GetCapture() : this;
            target->OnHfcMouseMoveGlobal(mouse, event.x, event.y, event.modifiers);
            break;
        }
        case tagHfcMouseEvent::kWheel: {
            CHfcMouseListener* target = mouse->GetCapture() ? mouse->GetCapture() : this;
            return target->OnHfcMouseWheelMovedGlobal(mouse, event.x, event.y, event.axis, event.delta,
                                                      event.modifiers);
        }
    }
    // Releases and moves go on to the application's handler as well, which the capture holder
    // hears again: a release that ended the capture reaches no one the second time.
    if (CHfcMouse* stillThere = CHfcMouse::GetInstance()) handled = stillThere->OnApplicationEvent(event);
    return handled;
}

// Offers a key in a fixed order and stops at the first taker: focus keys, the key field, CHfcKey,
// then the application. Key releases skip the focus and CHfcKey steps, so only the field and the
// application can see them.
bool CHfcWindow::HandleKey(const tagHfcKeyEvent& event) {
    if (event.kind != tagHfcKeyEvent::kUp && HandleFocusKey(event)) return true;
    if (m_pKeyFocus->OnFieldKey(event)) return true;
    // What the key field left: the window's own key handling, then the application's.
    if (event.kind != tagHfcKeyEvent::kUp) {
        // The cast through signed char makes characters above 127 negative: 233 arrives as -23.
        // WindowKeyCode leaves such values alone.
        if (CHfcKey* key = CHfcKey::GetInstance())
            if (key->OnKeyChar(WindowKeyCode(int(static_cast<signed char>(event.character))), 0)) return true;
    }
    if (CHfcAppBase* application = CHfcAppBase::GetInstance()) {
        // The application gets the kind as a number: 1 for a press, 2 for a repeat and 3 for a
        // release. Only kHandled counts as taken; any other result returns false.
        const uint32_t kind = event.kind == tagHfcKeyEvent::kDown     ? 1
                              : event.kind == tagHfcKeyEvent::kRepeat ? 2
                                                                      : 3;
        return application->OnMacEvent({HfcFourCC("keyb"), kind, 0}) == CHfcAppBase::kHandled;
    }
    return false;
}

// Runs one drag step and returns the effect the handlers chose, or 0 for none. It does nothing
// until MacInstallDragEventHandler has set m_bDragHandlers. The handlers' bool results are not
// used here: a handler answers by writing to the effect.
int CHfcWindow::HandleDrag(int message, const std::vector<tagHfcDragRecord>& records, int x, int y,
                           int modifiers) {
    CHfcDrag* drag = CHfcDrag::GetInstance();
    if (!drag || !m_bDragHandlers) return 0;
    // Cleared before the handlers run, so the effect of the previous step does not linger when
    // this one leaves early through an unknown message.
    m_iDragEffect = 0;
    // Drags carry no control bit.
    modifiers &= 1 | 2 | 4;
    // The flavor lives only for this call and is rebuilt from the records for each message.
    // Handlers get its address and must not keep it after they return.
    CHfcDragFlavor flavor;
    flavor.Create(32, 32);
    flavor.SetFlags(CHfcDragFlavor::kFlagReceived);
    for (const tagHfcDragRecord& record : records) {
        // File records are added by path, all others as raw bytes under their own type. Both keep
        // the record's item number, which tells which dragged item the data belongs to.
        if (record.type == CHfcDragFlavor::kTypeFile)
            flavor.AddMacFSRef(record.path.c_str(), record.item);
        else
            flavor.AddData(record.type, record.bytes.data(), int32_t(record.bytes.size()), record.item);
    }
    int effect = 0;
    switch (message) {
        case kHfcDragEnterWindow:
            OnHfcDragTrackingEnterWindowGlobal(drag, &flavor, x, y, modifiers, &effect);
            break;
        case kHfcDragInWindow:
            OnHfcDragTrackingInWindowGlobal(drag, &flavor, x, y, modifiers, &effect);
            break;
        case kHfcDragLeaveWindow:
            // Leaving passes no effect pointer, so the effect stays 0 and so does the result.
            OnHfcDragTrackingLeaveWindowGlobal(drag);
            break;
        // Message 0 is the drop itself.
        case 0:
            OnHfcDragReceiveGlobal(drag, &flavor, x, y, modifiers, &effect);
            break;
        default:
            return 0;
    }
    // The member keeps the effect exactly as written, while the caller only gets values from 1 to
    // 3. An effect of 5 is stored as 5 but returned as 0.
    m_iDragEffect = effect;
    return effect >= 1 && effect <= 3 ? effect : 0;
}

// Needs both the platform window and the CHfcDrag instance; without either it returns false and
// changes nothing. The flag opens HandleDrag, and the platform call turns on the receiving of
// drags.
bool CHfcWindow::MacInstallDragEventHandler() {
    if (!m_pPlatform || !CHfcDrag::GetInstance()) return false;
    m_bDragHandlers = true;
    m_pPlatform->SetDragReceive(true);
    return true;
}

void CHfcWindow::MacUninstallDragEventHandler() {
    // Cleared even when the platform window is gone, so HandleDrag refuses drags from here on.
    m_bDragHandlers = false;
    if (m_pPlatform) m_pPlatform->SetDragReceive(false);
}

// --- mouse routing ---

bool CHfcWindow::GlobalMouse(CHfcMouse* mouse, int x, int y, int modifiers, LocalMouseFn local) {
    // Shared path of the button and move handlers: converts the global point to window
    // coordinates, then calls the local handler. The event is recorded with both pairs of
    // coordinates before that call, so the handler already finds it in the mouse object.
    tagHfcPoint point{x, y};
    GlobalToLocal(&point);
    if (mouse) mouse->SetLastEvent(this, x, y, point.x, point.y, modifiers);
    return (this->*local)(mouse, point.x, point.y, modifiers);
}

template <class Offer>
bool CHfcWindow::OfferMouseToLayers(int x, int y, Offer offer) {
    // A handler may change the stack: each layer is looked up again before it is offered the event.
    const std::vector<CHfcWindowLayer*> layers = m_aStack;
    // Walks the stack from its end, so the topmost layer is asked first and a layer below hears
    // the event only if those above decline it.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        CHfcWindowLayer* layer = *it;
        // HoldsLayer has to come first: an earlier handler may have removed the layer, and the
        // copied pointer must not be followed until the stack is known to hold it.
        if (!HoldsLayer(layer) || !layer->IsVisible()) continue;
        const tagHfcRect& r = layer->GetRect();
        // Left and top edges belong to the layer, right and bottom do not. With left 10 and right
        // 110, x 10 is passed on as 0 and 109 as 99, while 110 misses.
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        if (offer(layer, x - r.left, y - r.top)) return true;
    }
    return false;
}

bool CHfcWindow::RouteMouseToLayers(CHfcMouse* mouse, int x, int y, int modifiers, LayerMouseFn pre) {
    // Adapts a layer method with the common mouse signature to OfferMouseToLayers; lx and ly are
    // relative to the layer's corner.
    return OfferMouseToLayers(x, y, [&](CHfcWindowLayer* layer, int lx, int ly) {
        return (layer->*pre)(mouse, lx, ly, modifiers);
    });
}

// Focus moves before the layers are asked, so it changes even when a layer then takes the press.
bool CHfcWindow::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    // The control pressed has the keyboard's focus from now on.
    FocusControlAt(x, y);
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseLButtonDown);
}
bool CHfcWindow::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseLButtonDoubleClick);
}
bool CHfcWindow::OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseLButtonUp);
}
bool CHfcWindow::OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseRButtonDown);
}
bool CHfcWindow::OnHfcMouseRButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseRButtonDoubleClick);
}
bool CHfcWindow::OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseRButtonUp);
}
bool CHfcWindow::OnHfcMouseMButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMButtonDown);
}
bool CHfcWindow::OnHfcMouseMButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMButtonDoubleClick);
}
bool CHfcWindow::OnHfcMouseMButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMButtonUp);
}
bool CHfcWindow::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
    return RouteMouseToLayers(mouse, x, y, modifiers, &CHfcWindowLayer::PreMouseMove);
}

// Has its own lambda because axis and delta do not fit the LayerMouseFn signature.
bool CHfcWindow::OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) {
    return OfferMouseToLayers(x, y, [&](CHfcWindowLayer* layer, int lx, int ly) {
        return layer->PreMouseWheelMoved(mouse, lx, ly, axis, delta, modifiers);
    });
}

bool CHfcWindow::OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseLButtonDown);
}
bool CHfcWindow::OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseLButtonDoubleClick);
}
bool CHfcWindow::OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseLButtonUp);
}
bool CHfcWindow::OnHfcMouseRButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseRButtonDown);
}
bool CHfcWindow::OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseRButtonDoubleClick);
}
bool CHfcWindow::OnHfcMouseRButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseRButtonUp);
}
bool CHfcWindow::OnHfcMouseMButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseMButtonDown);
}
bool CHfcWindow::OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseMButtonDoubleClick);
}
bool CHfcWindow::OnHfcMouseMButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseMButtonUp);
}
bool CHfcWindow::OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers) {
    return GlobalMouse(mouse, x, y, modifiers, &CHfcWindow::OnHfcMouseMove);
}

bool CHfcWindow::OnHfcMouseWheelMovedGlobal(CHfcMouse* mouse, int x, int y, int axis, int delta,
                                            int modifiers) {
    // Converts the point itself, since GlobalMouse has no room for axis and delta. Unlike that
    // path, it does not call SetLastEvent.
    tagHfcPoint point{x, y};
    GlobalToLocal(&point);
    return OnHfcMouseWheelMoved(mouse, point.x, point.y, axis, delta, modifiers);
}

// --- drags: bottom layer first, then the window itself ---

namespace {

// Offers a drag step to the visible layers from the start of the stack until one returns true. No
// rectangle is tested, so a layer is asked even when the point lies outside it and must judge the
// position itself.
template <class Fn>
bool OfferToLayers(const std::vector<CHfcWindowLayer*>& layers, const CHfcWindow* window, Fn offer) {
    // The argument refers to the window's live stack, which a handler may change; looping over a
    // copy keeps the iterators valid. The index test below then skips layers removed meanwhile,
    // before they are touched.
    const std::vector<CHfcWindowLayer*> snapshot = layers;
    for (CHfcWindowLayer* layer : snapshot) {
        if (window->GetLayerIndex(layer) < 0 || !layer->IsVisible()) continue;
        if (offer(layer)) return true;
    }
    return false;
}

}  // namespace

// Layers receive the global point unchanged; only the window's own handler gets local coordinates.
// All of them share one effect pointer, so a value written by a layer that returns false stays
// unless a later handler overwrites it. The in-window and receive steps work the same way.
bool CHfcWindow::OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                    int modifiers, int* effect) {
    if (OfferToLayers(m_aStack, this, [&](CHfcWindowLayer* layer) {
            return layer->OnHfcDragTrackingEnterWindowGlobal(drag, flavor, x, y, modifiers, effect);
        }))
        return true;
    tagHfcPoint point{x, y};
    GlobalToLocal(&point);
    return OnHfcDragTrackingEnterWindow(drag, flavor, point.x, point.y, modifiers, effect);
}

bool CHfcWindow::OnHfcDragTrackingInWindowGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y,
                                                 int modifiers, int* effect) {
    if (OfferToLayers(m_aStack, this, [&](CHfcWindowLayer* layer) {
            return layer->OnHfcDragTrackingInWindowGlobal(drag, flavor, x, y, modifiers, effect);
        }))
        return true;
    tagHfcPoint point{x, y};
    GlobalToLocal(&point);
    return OnHfcDragTrackingInWindow(drag, flavor, point.x, point.y, modifiers, effect);
}

// A layer that returns true ends the round here too: layers above it and the window's own handler
// are not told that the drag left.
bool CHfcWindow::OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* drag) {
    if (OfferToLayers(m_aStack, this, [&](CHfcWindowLayer* layer) {
            return layer->OnHfcDragTrackingLeaveWindowGlobal(drag);
        }))
        return true;
    return OnHfcDragTrackingLeaveWindow(drag);
}

bool CHfcWindow::OnHfcDragReceiveGlobal(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                        int* effect) {
    if (OfferToLayers(m_aStack, this, [&](CHfcWindowLayer* layer) {
            return layer->OnHfcDragReceiveGlobal(drag, flavor, x, y, modifiers, effect);
        }))
        return true;
    tagHfcPoint point{x, y};
    GlobalToLocal(&point);
    return OnHfcDragReceive(drag, flavor, point.x, point.y, modifiers, effect);
}

// --- the keyboard focus ---

bool CHfcWindow::SetFocus(CHfcKeyFocusListener* listener) {
    // Without a platform window the focus is refused and the key focus object is not touched.
    if (!m_pPlatform) return false;
    return m_pKeyFocus->SetFocus(listener, this);
}

bool CHfcWindow::IsFocused(CHfcKeyFocusListener* listener) {
    // Both tests are needed: being the registered listener is not enough while the key focus
    // object reports no focus.
    return m_pKeyFocus->IsFocused() && m_pKeyFocus->GetFocusListener() == listener;
}

void CHfcWindow::ReleaseFocus(CHfcKeyFocusListener* listener) {
    // A null listener releases the focus whoever holds it. Otherwise only the current holder can
    // give it up, so a late call from a former holder cannot take it from its successor.
    if (!listener || m_pKeyFocus->GetFocusListener() == listener) m_pKeyFocus->ReleaseFocus();
}

void CHfcWindow::GrabPlatformKeyFocus() {
    if (m_pPlatform) m_pPlatform->GrabKeyFocus();
}
