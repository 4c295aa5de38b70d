// The keyboard's half of CHfcWindow: what the layers describe of their controls, the focus that
// Tab moves through them in reading order, its ring, and the keys a focused control answers.
#include <algorithm>

#include "platform/controls/HfcControl.h"
#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKeyFocus.h"
#include "platform/ui/HfcKeyTable.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowLayer.h"

namespace {

// The characters the key table gives.
constexpr int kCharHome = 1, kCharEnd = 4, kCharTab = 9, kCharPageUp = 11, kCharPageDown = 12,
              kCharReturn = 13, kCharEscape = 27;
constexpr int kCharLeft = 28, kCharRight = 29, kCharUp = 30, kCharDown = 31, kCharSpace = 32;
constexpr int kShift = 1, kCommand = 2;

bool IsEmpty(const tagHfcRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool Same(const tagHfcRect& a, const tagHfcRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The four edges of a ring whose outer edge is outer, width pixels thick.
void RingEdges(const tagHfcRect& o, int width, tagHfcRect edges[4]) {
    edges[0] = {o.left, o.top, o.right, o.top + width};
    edges[1] = {o.left, o.bottom - width, o.right, o.bottom};
    edges[2] = {o.left, o.top + width, o.left + width, o.bottom - width};
    edges[3] = {o.right - width, o.top + width, o.right, o.bottom - width};
}

// A group of radio buttons or toggles, one Tab stop with the arrows inside it.
bool IsOneStopGroup(const tagHfcAccessible& node) {
    return node.group != 0 && (node.role == EHfcRole::kRadioButton || node.role == EHfcRole::kToggleButton ||
                               node.role == EHfcRole::kCheckBox);
}

bool IsPressable(EHfcRole role) {
    return role == EHfcRole::kPushButton || role == EHfcRole::kRadioButton || role == EHfcRole::kPageTab ||
           role == EHfcRole::kToggleButton || role == EHfcRole::kCheckBox || role == EHfcRole::kComboBox;
}

}  // namespace

CHfcWindowLayer* CHfcWindow::VisibleLayerOf(const CHfcControl* control) const {
    if (!control) return nullptr;
    for (CHfcWindowLayer* layer : m_aStack)
        if (layer->IsVisible() && layer->HoldsControl(control)) return layer;
    return nullptr;
}

bool CHfcWindow::DescribeOne(CHfcControl* control, tagHfcAccessible* node, bool briefly) {
    CHfcWindowLayer* layer = VisibleLayerOf(control);
    if (!layer || !node || !control->IsVisible()) return false;
    *node = tagHfcAccessible{};
    const bool described =
        briefly ? layer->DescribeControlBriefly(control, node) : layer->DescribeControl(control, node);
    if (!described || node->role == EHfcRole::kNone) return false;
    const tagHfcRect& place = layer->GetRect();
    const tagHfcRect& r = control->GetRect();
    node->rect = {place.left + r.left, place.top + r.top, place.left + r.right, place.top + r.bottom};
    node->control = control;
    node->serial = control->GetSerial();
    node->layer = layer;
    node->sensitive = node->sensitive && control->IsEnabled();
    node->focusable = HfcRoleTakesFocus(node->role) && !node->reviewOnly;
    node->focused = control == GetFocusedControl();
    return true;
}

void CHfcWindow::DescribeContent(std::vector<tagHfcAccessible>* nodes, bool briefly) {
    if (!nodes) return;
    nodes->clear();
    for (CHfcWindowLayer* layer : m_aStack) {
        if (!layer->IsVisible()) continue;
        const size_t first = nodes->size();
        for (int i = 0; i < layer->GetControlCount(); ++i) {
            CHfcControl* control = layer->GetControl(i);
            tagHfcAccessible node;
            if (control->IsVisible() && DescribeOne(control, &node, briefly))
                nodes->push_back(std::move(node));
        }
        std::stable_sort(
            nodes->begin() + std::ptrdiff_t(first), nodes->end(),
            [](const tagHfcAccessible& a, const tagHfcAccessible& b) { return a.order < b.order; });
    }
    MarkTabStops(nodes);
    MarkPageTabs(nodes);
}

void CHfcWindow::MarkPageTabs(std::vector<tagHfcAccessible>* nodes) {
    // A layer shows the page of the selected tab of the layers below it; the last one selected is
    // the innermost (a sub-page's). The layer that holds the tabs stands on the page of the tab
    // below it, if any.
    uint64_t page = 0, selected = 0;
    const CHfcWindowLayer* layer = nullptr;
    for (tagHfcAccessible& node : *nodes) {
        if (node.layer != layer) {
            layer = node.layer;
            if (selected) page = selected;
            selected = 0;
        }
        node.pageTab = page;
        if (node.role == EHfcRole::kPageTab && node.group != 0 && node.checked) selected = node.serial;
    }
}

void CHfcWindow::MarkTabStops(std::vector<tagHfcAccessible>* nodes) {
    // A group of radio buttons or toggles is one stop, as the toolkit's are; the arrows go inside
    // it. The page tabs stay a stop each.
    const auto inGroup = IsOneStopGroup;
    for (tagHfcAccessible& node : *nodes) node.tabStop = node.focusable && node.sensitive && !inGroup(node);
    for (size_t i = 0; i < nodes->size(); ++i) {
        const tagHfcAccessible& first = (*nodes)[i];
        if (!inGroup(first)) continue;
        tagHfcAccessible* stop = nullptr;
        bool seen = false;
        for (size_t j = 0; j < nodes->size(); ++j) {
            tagHfcAccessible& member = (*nodes)[j];
            if (!inGroup(member) || member.layer != first.layer || member.group != first.group) continue;
            if (j < i) seen = true;
            if (!member.focusable || !member.sensitive) continue;
            if (!stop || (member.role == EHfcRole::kRadioButton && member.checked && !stop->checked))
                stop = &member;
        }
        // Each group once, from its first member.
        if (!seen && stop) stop->tabStop = true;
    }
}

CHfcControl* CHfcWindow::GetFocusedControl() const {
    return m_pFocused && m_pFocused->IsVisible() && VisibleLayerOf(m_pFocused) ? m_pFocused : nullptr;
}

bool CHfcWindow::SetControlFocus(CHfcControl* control, bool ringShown) {
    CHfcWindowLayer* layer = VisibleLayerOf(control);
    if (!layer) return false;
    m_pFocused = control;
    m_bFocusVisible = ringShown;
    layer->FocusControl(control);
    QueueFocusRing();
    // A control the keyboard moves onto is brought into view, ring and all, where the window
    // shows only a part of its content (the system's, in device pixels).
    if (ringShown && m_pPlatform) m_pPlatform->RevealArea(ToDevice(GetFocusRingRect()));
    return true;
}

void CHfcWindow::ClearControlFocus() {
    if (GetFocusedControl()) ReleaseFocus(nullptr);
    m_pFocused = nullptr;
    m_bFocusVisible = false;
    QueueFocusRing();
}

bool CHfcWindow::MoveControlFocus(int direction) {
    // The stops and groups are all it goes by: no words needed.
    std::vector<tagHfcAccessible> nodes;
    DescribeContent(&nodes, true);
    const int count = int(nodes.size());
    int current = -1;
    CHfcControl* focused = GetFocusedControl();
    // A focus the window gave is left as any other, as in a dialog: the first Tab moves on from it
    // and is heard (it only showing the ring there told a screen reader nothing).
    for (int i = 0; focused && i < count; ++i)
        if (nodes[size_t(i)].control == focused) current = i;
    // Out of the focused control's group, whichever member has the focus.
    const tagHfcAccessible* from =
        current >= 0 && IsOneStopGroup(nodes[size_t(current)]) ? &nodes[size_t(current)] : nullptr;
    const auto takes = [&](int i) {
        const tagHfcAccessible& node = nodes[size_t(i)];
        return node.tabStop && (!from || node.group != from->group || node.layer != from->layer);
    };
    const int step = direction < 0 ? -1 : 1;
    int at = current >= 0 ? current : (step > 0 ? -1 : count);
    for (int tried = 0; tried < count; ++tried) {
        at = ((at + step) % count + count) % count;
        if (takes(at)) return SetControlFocus(nodes[size_t(at)].control, true);
    }
    return false;
}

void CHfcWindow::FocusShownPageTabLater() {
    m_bFocusToShownTab = true;
    AskForPresentPass();
}

bool CHfcWindow::FocusShownPageTab(bool ringShown) {
    m_bFocusToShownTab = false;
    // The last tab selected in reading order is the innermost: the sub-page's. Its focus says
    // which page is shown; the ring shows as it did (a click shows none). Each page switch looks,
    // so only for the tabs' kind and standing.
    std::vector<tagHfcAccessible> nodes;
    DescribeContent(&nodes, true);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->role == EHfcRole::kPageTab && it->checked && SetControlFocus(it->control, ringShown))
            return true;
    return false;
}

bool CHfcWindow::PointerAtControl(CHfcControl* control, CHfcMouse** mouse, tagHfcPoint* point) {
    *mouse = CHfcMouse::GetInstance();
    CHfcWindowLayer* layer = VisibleLayerOf(control);
    if (!*mouse || !layer || !control->IsVisible() || !control->IsEnabled()) return false;
    const tagHfcRect& place = layer->GetRect();
    const tagHfcRect& r = control->GetRect();
    *point = {place.left + (r.left + r.right) / 2, place.top + (r.top + r.bottom) / 2};
    LocalToGlobal(point);
    return true;
}

bool CHfcWindow::ActivateControl(CHfcControl* control) {
    CHfcMouse* mouse = nullptr;
    tagHfcPoint point{0, 0};
    if (!PointerAtControl(control, &mouse, &point)) return false;
    // A press and its release as the system's would come: the release to whoever the press gave
    // the mouse. The press keeps the focus where it is, ring and all.
    m_bActivating = true;
    m_pActivated = control;
    OnHfcMouseLButtonDownGlobal(mouse, point.x, point.y, 0);
    m_pActivated = nullptr;
    m_bActivating = false;
    if (CHfcMouse* still = CHfcMouse::GetInstance()) {
        CHfcMouseListener* target = still->GetCapture() ? still->GetCapture() : this;
        target->OnHfcMouseLButtonUpGlobal(still, point.x, point.y, 0);
    }
    return true;
}

bool CHfcWindow::WheelControl(CHfcControl* control, int delta) {
    CHfcMouse* mouse = nullptr;
    tagHfcPoint point{0, 0};
    return PointerAtControl(control, &mouse, &point) &&
           OnHfcMouseWheelMovedGlobal(mouse, point.x, point.y, 1, delta, 0);
}

CHfcControl* CHfcWindow::ControlAt(int x, int y) const {
    for (auto it = m_aStack.rbegin(); it != m_aStack.rend(); ++it) {
        CHfcWindowLayer* layer = *it;
        const tagHfcRect& r = layer->GetRect();
        if (!layer->IsVisible() || x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        if (CHfcControl* control = layer->FindControlByPosition(x - r.left, y - r.top, true)) return control;
    }
    return nullptr;
}

void CHfcWindow::FocusControlAt(int x, int y) {
    if (m_bActivating) return;
    CHfcControl* pressed = ControlAt(x, y);
    if (pressed == m_pFocused && !m_bFocusVisible) return;
    m_pFocused = pressed;
    m_bFocusVisible = false;
    QueueFocusRing();
}

tagHfcRect CHfcWindow::GetFocusRingRect() const {
    if (!m_bFocusVisible) return {0, 0, 0, 0};
    CHfcControl* control = GetFocusedControl();
    CHfcWindowLayer* layer = VisibleLayerOf(control);
    if (!control || !layer) return {0, 0, 0, 0};
    const tagHfcRect& place = layer->GetRect();
    const tagHfcRect& r = control->GetRect();
    constexpr int grow = kFocusRingGap + kFocusRingWidth;
    return {place.left + r.left - grow, place.top + r.top - grow, place.left + r.right + grow,
            place.top + r.bottom + grow};
}

void CHfcWindow::QueueFocusRing() {
    const tagHfcRect now = GetFocusRingRect();
    if (Same(now, m_mDrawnRing)) return;
    tagHfcRect edges[4];
    for (const tagHfcRect& ring : {m_mDrawnRing, now}) {
        if (IsEmpty(ring)) continue;
        RingEdges(ring, kFocusRingWidth, edges);
        for (const tagHfcRect& edge : edges) AddUpdateRect(&edge);
    }
    m_mDrawnRing = now;
}

void CHfcWindow::DrawFocusRing(CHfcDrawContext* dc, const tagHfcRect& rect) {
    const tagHfcRect ring = GetFocusRingRect();
    if (IsEmpty(ring) || ring.left >= rect.right || rect.left >= ring.right || ring.top >= rect.bottom ||
        rect.top >= ring.bottom)
        return;
    tagHfcRect edges[4];
    RingEdges(ring, kFocusRingWidth, edges);
    const uint32_t brush = dc->GetBrushColor();
    dc->SetBrushColor(kFocusRingColor);
    for (const tagHfcRect& edge : edges) {
        const int l = std::max(edge.left, rect.left), t = std::max(edge.top, rect.top);
        const int r = std::min(edge.right, rect.right), b = std::min(edge.bottom, rect.bottom);
        if (r > l && b > t) dc->FillRect(l, t, r - l, b - t);
    }
    dc->SetBrushColor(brush);
}

// --- the keys ---

bool CHfcWindow::HandleFocusKey(const tagHfcKeyEvent& event) {
    const int c = event.character, modifiers = event.modifiers;
    const bool shift = (modifiers & kShift) != 0;
    // The page keys, whatever has the focus.
    if ((modifiers & kHfcChordModifiers) == kCommand) {
        int direction = 0;
        if (c == kCharTab) direction = shift ? -1 : 1;
        if ((c == kCharPageDown || c == kCharPageUp) && !shift) direction = c == kCharPageDown ? 1 : -1;
        if (direction && OnPageKey(direction)) {
            FocusShownPageTab(true);
            return true;
        }
    }
    tagHfcAccessible focused;
    const bool has = GetFocusedControl() && DescribeOne(m_pFocused, &focused);
    const bool plain = (modifiers & kHfcChordModifiers) == 0;
    // Out of typing too: the field takes what was typed as it loses the key focus. A window whose
    // layers describe nothing leaves Tab as it was.
    if (c == kCharTab && plain && MoveControlFocus(shift ? -1 : 1)) return true;
    // What is being typed takes every other key.
    if (has && focused.typing) return false;
    if (!has) return plain && (c == kCharEscape || c == kCharReturn) && OnUnhandledKey(c, modifiers);
    if (c == kCharEscape && plain) {
        ClearControlFocus();
        return true;
    }
    if (!plain || !HandleFocusedControlKey(focused, event)) return false;
    // The keyboard is in use: the ring shows.
    m_bFocusVisible = true;
    QueueFocusRing();
    return true;
}

bool CHfcWindow::HandleFocusedControlKey(const tagHfcAccessible& focused, const tagHfcKeyEvent& event) {
    const int c = event.character;
    CHfcControl* control = focused.control;
    CHfcWindowLayer* layer = focused.layer;
    if (!focused.sensitive) return false;
    switch (focused.role) {
        case EHfcRole::kSpinButton:
        case EHfcRole::kText: {
            if (focused.role == EHfcRole::kSpinButton && focused.hasValue) {
                double target = focused.value;
                const double step = focused.step > 0 ? focused.step : 1.0;
                if (c == kCharUp)
                    target += step;
                else if (c == kCharDown)
                    target -= step;
                else if (c == kCharPageUp)
                    target += 10 * step;
                else if (c == kCharPageDown)
                    target -= 10 * step;
                else if (c == kCharHome)
                    target = focused.minimum;
                else if (c == kCharEnd)
                    target = focused.maximum;
                if (c == kCharUp || c == kCharDown || c == kCharPageUp || c == kCharPageDown ||
                    c == kCharHome || c == kCharEnd) {
                    target = std::clamp(target, focused.minimum, std::max(focused.minimum, focused.maximum));
                    if (target != focused.value) layer->ProposeControlValue(control, target);
                    return true;
                }
            }
            if (c == kCharReturn) return layer->StartTyping(control, 0);
            if (c > kCharSpace && c <= 126) return layer->StartTyping(control, c);
            return false;
        }
        default:
            break;
    }
    // A pop-up list steps as the wheel does: Up as the wheel up, Down as the wheel down.
    if (focused.role == EHfcRole::kComboBox && (c == kCharUp || c == kCharDown)) {
        WheelControl(control, c == kCharUp ? 1 : -1);
        return true;
    }
    if (!IsPressable(focused.role)) return false;
    const bool chosen =
        focused.group != 0 && (focused.role == EHfcRole::kRadioButton || focused.role == EHfcRole::kPageTab);
    const bool toggles = focused.group != 0 &&
                         (focused.role == EHfcRole::kToggleButton || focused.role == EHfcRole::kCheckBox);
    if ((chosen || toggles) && (c == kCharLeft || c == kCharRight || c == kCharUp || c == kCharDown)) {
        // The next of the group, round its end, and it is chosen; a toggle only takes the focus
        // (Space toggles it).
        std::vector<tagHfcAccessible> nodes;
        DescribeContent(&nodes);
        std::vector<const tagHfcAccessible*> members;
        int current = -1;
        for (const tagHfcAccessible& node : nodes) {
            if (node.layer != layer || node.group != focused.group) continue;
            if (node.control == control) current = int(members.size());
            if (node.sensitive || node.control == control) members.push_back(&node);
        }
        if (current < 0 || members.size() < 2) return true;
        const int step = c == kCharLeft || c == kCharUp ? -1 : 1;
        const int n = int(members.size());
        const tagHfcAccessible* next = members[size_t(((current + step) % n + n) % n)];
        const bool checked = next->checked;
        SetControlFocus(next->control, true);
        if (chosen && !checked) ActivateControl(next->control);
        return true;
    }
    const bool presses = c == kCharSpace || (c == kCharReturn && focused.role != EHfcRole::kCheckBox &&
                                             focused.role != EHfcRole::kToggleButton);
    if (!presses) return false;
    ActivateControl(control);
    return true;
}

bool CHfcWindow::OnPlatformMenuKey() {
    if (m_bDisposing || !m_pPlatform) return false;
    CDispatchScope scope(this);
    tagHfcAccessible focused;
    if (!GetFocusedControl() || !DescribeOne(m_pFocused, &focused) || focused.role != EHfcRole::kComboBox ||
        !focused.sensitive)
        return false;
    m_bFocusVisible = true;
    QueueFocusRing();
    ActivateControl(focused.control);
    AskForPresentPass();
    return true;
}

// --- the accessibility of the window system ---

void CHfcWindow::OnPlatformDescribe(std::vector<tagHfcAccessible>* nodes) {
    if (m_bDisposing || !m_pPlatform || !nodes) return;
    DescribeContent(nodes);
    // The system places what it is told in device pixels.
    if (!m_mScale.IsUnit())
        for (tagHfcAccessible& node : *nodes) node.rect = ToDevice(node.rect);
}

bool CHfcWindow::OnPlatformDescribeArea(const tagHfcRect& device, std::vector<tagHfcAccessible>* nodes) {
    if (m_bDisposing || !m_pPlatform || !nodes) return false;
    nodes->clear();
    // The system's area is in device pixels: the page pixels it touches, and what is told of them
    // in device pixels again, as for the whole content.
    const tagHfcRect area =
        m_mScale.IsUnit() || device.right <= device.left || device.bottom <= device.top
            ? device
            : tagHfcRect{m_mScale.PagePixel(device.left), m_mScale.PagePixel(device.top),
                         m_mScale.PagePixel(device.right - 1) + 1, m_mScale.PagePixel(device.bottom - 1) + 1};
    CHfcControl* focused = GetFocusedControl();
    for (CHfcWindowLayer* layer : m_aStack) {
        if (!layer->IsVisible()) continue;
        const tagHfcRect& place = layer->GetRect();
        for (int i = 0; i < layer->GetControlCount(); ++i) {
            CHfcControl* control = layer->GetControl(i);
            const tagHfcRect& r = control->GetRect();
            const bool within = place.left + r.left < area.right && area.left < place.left + r.right &&
                                place.top + r.top < area.bottom && area.top < place.top + r.bottom;
            tagHfcAccessible node;
            if ((within || control == focused) && control->IsVisible() && DescribeOne(control, &node))
                nodes->push_back(std::move(node));
        }
    }
    if (!m_mScale.IsUnit())
        for (tagHfcAccessible& node : *nodes) node.rect = ToDevice(node.rect);
    return true;
}

bool CHfcWindow::OnPlatformAccessibleAction(CHfcControl* control, int action) {
    if (m_bDisposing || !m_pPlatform) return false;
    CDispatchScope scope(this);
    tagHfcAccessible node;
    if (!DescribeOne(control, &node) || !node.sensitive) return false;
    bool done = false;
    if (action == 1)
        done = node.focusable && SetControlFocus(control, true);
    else if (action == 0 && IsPressable(node.role))
        done = ActivateControl(control);
    AskForPresentPass();
    return done;
}

bool CHfcWindow::OnPlatformAccessibleValue(CHfcControl* control, double value) {
    if (m_bDisposing || !m_pPlatform) return false;
    CDispatchScope scope(this);
    tagHfcAccessible node;
    if (!DescribeOne(control, &node) || !node.sensitive || !node.hasValue ||
        node.role != EHfcRole::kSpinButton)
        return false;
    const double target = std::clamp(value, node.minimum, std::max(node.minimum, node.maximum));
    const bool done = target == node.value || node.layer->ProposeControlValue(control, target);
    AskForPresentPass();
    return done;
}

void CHfcWindow::OnPlatformKeyFocusIn() {
    if (m_bDisposing || !m_pPlatform || GetFocusedControl()) return;
    CDispatchScope scope(this);
    // As a dialog's first control takes the focus when it opens, so the page's first here: the
    // screen reader then says where the keyboard is.
    std::vector<tagHfcAccessible> nodes;
    DescribeContent(&nodes);
    for (const tagHfcAccessible& node : nodes) {
        if (!node.focusable || !node.sensitive || !SetControlFocus(node.control, false)) continue;
        AskForPresentPass();
        return;
    }
}

bool CHfcWindow::OnPlatformTooltip(int x, int y, std::string* text, tagHfcRect* area) {
    if (m_bDisposing || !m_pPlatform) return false;
    tagHfcAccessible node;
    // The point and the tip's area are the system's device pixels.
    CHfcControl* control = ControlAt(m_mScale.PagePixel(x), m_mScale.PagePixel(y));
    if (!control || !DescribeOne(control, &node) || node.description.empty()) return false;
    if (text) *text = node.description;
    if (area) *area = ToDevice(node.rect);
    return true;
}
