#include "platform/ui/HfcWindow.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcKeyFocus.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindowLayer.h"
#include "platform/ui/HfcWindowList.h"

namespace {

constexpr unsigned int kKnownAttributes =
    CHfcWindow::kAttrCloseBox | CHfcWindow::kAttrHorizontalZoom | CHfcWindow::kAttrVerticalZoom |
    CHfcWindow::kAttrCollapseBox | CHfcWindow::kAttrResizable | CHfcWindow::kAttrSideTitleBar |
    CHfcWindow::kAttrNoUpdates | CHfcWindow::kAttrNoActivates | CHfcWindow::kAttrOpaqueForEvents |
    CHfcWindow::kAttrNoShadow | CHfcWindow::kAttrHideOnSuspend | CHfcWindow::kAttrHideOnFullScreen |
    CHfcWindow::kAttrInWindowMenu | CHfcWindow::kAttrLiveResize;

bool Contains(const tagHfcRect& outer, const tagHfcRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The layer is shown and its picture covers rect.
bool Covers(const CHfcWindowLayer* layer, const tagHfcRect& rect) {
    const tagHfcRect& place = layer->GetRect();
    return layer->IsVisible() && layer->GetOffscreen() && Contains(place, rect) &&
           Contains({0, 0, layer->GetWidth(), layer->GetHeight()},
                    {rect.left - place.left, rect.top - place.top, rect.right - place.left,
                     rect.bottom - place.top});
}

// The layer's picture, when it is composed as an offscreen context composes it.
CHfcBmp* PlainPicture(const CHfcWindowLayer* layer) {
    CHfcOffscreenContext* offscreen = layer->GetOffscreen();
    return offscreen && typeid(*offscreen) == typeid(CHfcOffscreenContext) ? offscreen->GetBitmap() : nullptr;
}

// The picture of a layer that a zoomed frame takes in place of what it held, made opaque: a shown,
// opaque, plain layer drawn at the frame's scale. Null for any other.
CHfcBmp* OpaqueCopied(const CHfcWindowLayer* layer, const CHfcBmp& frame) {
    if (frame.GetScale().IsUnit() || !layer->IsVisible() || !layer->IsOpaque()) return nullptr;
    CHfcBmp* picture = PlainPicture(layer);
    return picture && picture->GetScale() == frame.GetScale() && picture->GetWidth() > 0 ? picture : nullptr;
}

// Clears the device pixels of the page rectangle rect in the frame, but those that the opaque
// copies of the layers will take anyway (up to a few of them).
void ClearUnderTranslucent(CHfcBmp* frame, const tagHfcRect& rect,
                           const std::vector<CHfcWindowLayer*>& stack) {
    const tagHfcScale& scale = frame->GetScale();
    const int left = scale.Edge(rect.left), right = std::min(scale.Edge(rect.right), frame->GetDeviceWidth());
    const int top = scale.Edge(rect.top),
              bottom = std::min(scale.Edge(rect.bottom), frame->GetDeviceHeight());
    if (right <= left) return;
    // The device rectangles the copies take, as their blits cut them: to the rectangle and the picture.
    constexpr int kMostCopies = 16;
    tagHfcRect copied[kMostCopies];
    int count = 0;
    for (const CHfcWindowLayer* layer : stack) {
        const CHfcBmp* picture = OpaqueCopied(layer, *frame);
        if (!picture || count == kMostCopies) continue;
        const tagHfcRect& place = layer->GetRect();
        const tagHfcRect page{std::max(rect.left, place.left), std::max(rect.top, place.top),
                              std::min(rect.right, place.left + picture->GetWidth()),
                              std::min(rect.bottom, place.top + picture->GetHeight())};
        if (page.right > page.left && page.bottom > page.top)
            copied[count++] = {std::max(scale.Edge(page.left), left), std::max(scale.Edge(page.top), top),
                               std::min(scale.Edge(page.right), right),
                               std::min(scale.Edge(page.bottom), bottom)};
    }
    for (int y = top; y < bottom; ++y) {
        // The row's runs that a copy takes, in order from the left; the gaps between them cleared.
        int starts[kMostCopies], ends[kMostCopies], runs = 0;
        for (int i = 0; i < count; ++i) {
            if (y < copied[i].top || y >= copied[i].bottom || copied[i].right <= copied[i].left) continue;
            int at = runs++;
            for (; at > 0 && starts[at - 1] > copied[i].left; --at) {
                starts[at] = starts[at - 1];
                ends[at] = ends[at - 1];
            }
            starts[at] = copied[i].left;
            ends[at] = copied[i].right;
        }
        uint32_t* row = frame->GetRow(y);
        int x = left;
        for (int i = 0; i < runs; ++i) {
            if (starts[i] > x) std::memset(row + x, 0, size_t(starts[i] - x) * 4);
            x = std::max(x, ends[i]);
        }
        if (right > x) std::memset(row + x, 0, size_t(right - x) * 4);
    }
}

}  // namespace

CHfcWindow::CDispatchScope::CDispatchScope(CHfcWindow* window) : m_pWindow(window) {
    ++m_pWindow->m_iDispatchDepth;
}

CHfcWindow::CDispatchScope::~CDispatchScope() {
    m_pWindow->EndDispatch();
}

CHfcWindow::CHfcWindow() : m_pKeyFocus(new CHfcKeyFocus) {
    CHfcWindowList::Add(this);
}

CHfcWindow::~CHfcWindow() {
    CHfcWindowList::Remove(this);
    KillTimer();
    CancelPresentPass();
    if (m_pPlatform) {
        // Deleted while its system window still stands: the window goes without reaching us.
        CHfcPlatformWindow* platform = m_pPlatform;
        m_bDisposing = true;
        m_bKeepObjectOnDispose = true;
        platform->Dispose();
    }
    if (CHfcMouse* mouse = CHfcMouse::GetInstance()) {
        mouse->ForgetWindow(this);
        if (mouse->GetCapture() == static_cast<CHfcMouseListener*>(this)) mouse->ReleaseCapture();
    }
    if (CHfcKey* key = CHfcKey::GetInstance()) key->ForgetWindow(this);
    delete m_pKeyFocus;
}

unsigned int CHfcWindow::MacAttrToWindowAttributes(unsigned int attributes) {
    return (attributes & kKnownAttributes) | kAttrStandardHandler;
}

bool CHfcWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar, CHfcWindow*, CHfcAppBase* application) {
    if (m_pPlatform) return false;
    m_pApplication = application;
    CHfcWindowBackend* backend = HfcGetWindowBackend();
    if (!backend || width <= 0 || height <= 0) return false;
    try {
        tagHfcWindowParam param;
        if (title) param.title.assign(title, strnlen(title, kMaxTitle));
        param.x = x;
        param.y = y;
        param.width = width;
        param.height = height;
        param.attributes = MacAttrToWindowAttributes(attributes);
        param.menuBarWidget = HfcGetMenuBarWidget(menuBar);
        m_pPlatform = backend->CreatePlatformWindow(param, this);
    } catch (...) {
        m_pPlatform = nullptr;
    }
    if (!m_pPlatform) return false;
    if (!AttachFrame(width, height)) {
        // No frame: the system window goes before anything of the window began.
        CHfcPlatformWindow* platform = m_pPlatform;
        m_pPlatform = nullptr;
        platform->Dispose();
        return false;
    }
    m_bDisposing = false;
    m_bPostDestroyPending = false;
    CHfcWindowList::Add(this);
    RegisterEventTarget();
    SetTitle(title);
    MacInstallDragEventHandler();
    bool created = false;
    {
        CDispatchScope scope(this);
        try {
            created = OnCreate();
        } catch (...) {
            created = false;
        }
        if (!created && m_pPlatform) {
            // The creator still holds the object: the window goes, the object stays.
            m_bKeepObjectOnDispose = true;
            m_pPlatform->Dispose();
            m_bKeepObjectOnDispose = false;
        }
    }
    if (!created || !m_pPlatform) return false;
    if (menuBar) {
        // The bar is shown above the content; the commands the application leaves come here.
        m_pMenuBar = menuBar;
        menuBar->SetMenuBar();
        menuBar->SetCommandTarget(GetEventTargetHandle());
    }
    return true;
}

bool CHfcWindow::Destroy() {
    if (!m_pPlatform) return false;
    m_pPlatform->Dispose();
    return true;
}

bool CHfcWindow::Show() {
    if (!m_pPlatform) return false;
    m_pPlatform->Show();
    return true;
}

bool CHfcWindow::Hide() {
    if (!m_pPlatform) return false;
    m_pPlatform->Hide();
    return true;
}

bool CHfcWindow::Activate() {
    if (m_pPlatform) m_pPlatform->Activate();
    return false;
}

bool CHfcWindow::IsPlatformWindowActive() const {
    return m_pPlatform && m_pPlatform->IsActive();
}

bool CHfcWindow::Collapse() {
    return m_pPlatform && m_pPlatform->Collapse();
}

bool CHfcWindow::Expand() {
    return m_pPlatform && m_pPlatform->Expand();
}

void CHfcWindow::GetClientRect(tagHfcRect* rect) {
    if (!rect) return;
    *rect = {0, 0, 0, 0};
    if (m_pPlatform) *rect = {0, 0, m_pFrame->GetWidth(), m_pFrame->GetHeight()};
}

void CHfcWindow::GetWindowRect(tagHfcRect* rect) {
    if (!rect) return;
    *rect = m_pPlatform ? m_pPlatform->GetContentRect() : tagHfcRect{0, 0, 0, 0};
}

int CHfcWindow::GetWidth() {
    return m_pPlatform ? m_pFrame->GetWidth() : 0;
}

int CHfcWindow::GetHeight() {
    return m_pPlatform ? m_pFrame->GetHeight() : 0;
}

bool CHfcWindow::Resize(int width, int height, bool) {
    if (!m_pPlatform || width <= 0 || height <= 0) return false;
    return MakeFrame(width, height);
}

bool CHfcWindow::AttachFrame(int width, int height) {
    // The system's picture is the content's device pixels: the window composes straight into it,
    // at any scale, when it is the size the scale gives the content; else into a frame of its own.
    CHfcBmp* surface = m_pPlatform->GetSurface();
    if (surface && surface->SetPageScale(width, height, m_mScale)) {
        m_pFrame = surface;
        m_mFrame.Destroy();
        return true;
    }
    m_pFrame = &m_mFrame;
    return m_mFrame.CreateScaled(width, height, m_mScale);
}

bool CHfcWindow::GlobalToLocal(tagHfcPoint* point) {
    if (!m_pPlatform || !point) return false;
    const tagHfcRect content = m_pPlatform->GetContentRect();
    // The system's points are device pixels: each goes to the content's pixel it lies in.
    point->x = m_mScale.PagePixel(point->x - content.left);
    point->y = m_mScale.PagePixel(point->y - content.top);
    return true;
}

bool CHfcWindow::LocalToGlobal(tagHfcPoint* point) {
    if (!m_pPlatform || !point) return false;
    const tagHfcRect content = m_pPlatform->GetContentRect();
    point->x = m_mScale.Edge(point->x) + content.left;
    point->y = m_mScale.Edge(point->y) + content.top;
    return true;
}

bool CHfcWindow::MakeFrame(int width, int height) {
    // The system's picture changes with the content's device size (refused, it keeps its old size
    // and the window composes into a frame of its own).
    const bool resized = m_pPlatform->SetContentSize(m_mScale.Edge(width), m_mScale.Edge(height));
    m_aComposed.clear();
    m_aComposedOpaque.clear();
    return AttachFrame(width, height) && resized;
}

bool CHfcWindow::SetDeviceScale(const tagHfcScale& scale) {
    if (!m_pPlatform || scale.iQuarters <= 0) return false;
    if (scale == m_mScale) return true;
    const tagHfcScale old = m_mScale;
    const int width = GetWidth(), height = GetHeight();
    m_mScale = scale;
    if (!MakeFrame(width, height)) {
        m_mScale = old;
        MakeFrame(width, height);
        return false;
    }
    // The layers draw themselves again into their new bitmaps; what they would show one by one
    // is shown once, as a whole.
    m_bRescaling = true;
    for (CHfcWindowLayer* layer : m_aStack) layer->SetDeviceScale(scale);
    OnDeviceScaleChanged();
    m_bRescaling = false;
    RedrawAll();
    return true;
}

void CHfcWindow::OnWindowScaleChanged() {
    const tagHfcScale display{tagHfcScale::kUnit * HfcDrawnWindowScale()};
    if (display == m_mScale || !SetDeviceScale(display)) RedrawAll();
}

void CHfcWindow::OnPlatformScaleChanged() {
    if (m_bDisposing || !m_pPlatform) return;
    CDispatchScope scope(this);
    try {
        OnWindowScaleChanged();
    } catch (...) {
    }
}

bool CHfcWindow::SetTitle(const char* title) {
    if (!m_pPlatform) return false;
    g_strlcpy(m_szTitle, title ? title : "", sizeof m_szTitle);
    m_pPlatform->SetTitle(m_szTitle);
    return true;
}

bool CHfcWindow::SetIcon(const std::vector<const CHfcBmp*>& pictures) {
    if (!m_pPlatform) return false;
    m_pPlatform->SetIcon(pictures);
    return true;
}

bool CHfcWindow::GetTitle(char* buffer, int size) {
    if (!buffer || size <= 0) return false;
    g_strlcpy(buffer, m_szTitle, size_t(size));
    return true;
}

void CHfcWindow::SetModified(bool modified) {
    m_bModified = modified;
    if (m_pPlatform) m_pPlatform->SetModified(modified);
}

bool CHfcWindow::IsModified() {
    return m_bModified;
}

CHfcWindow* CHfcWindow::FindChildWindow(const char* title) {
    if (!title) return nullptr;
    for (CHfcWindow* window : CHfcWindowList::FrontToBack())
        if (window->m_pPlatform && std::strcmp(window->m_szTitle, title) == 0) return window;
    return nullptr;
}

bool CHfcWindow::SetTimer(int periodMs) {
    if (!m_pPlatform) return false;
    if (m_uTimer) return true;
    CHfcEventLoop* loop = HfcGetEventLoop();
    if (!loop) return false;
    m_uTimer = loop->InstallTimer(uint32_t(std::max(periodMs, 1)), [this] {
        if (m_bDisposing) return;
        CDispatchScope scope(this);
        try {
            OnTimer();
        } catch (...) {
        }
    });
    return m_uTimer != 0;
}

void CHfcWindow::KillTimer() {
    if (!m_uTimer) return;
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->RemoveTimer(m_uTimer);
    m_uTimer = 0;
}

void CHfcWindow::AskForPresentPass() {
    if (m_uPresentPass || m_bDisposing || !m_pPlatform) return;
    CHfcEventLoop* loop = HfcGetEventLoop();
    if (!loop) return;
    m_uPresentPass = loop->CallBeforeWait([this] {
        m_uPresentPass = 0;
        m_pPresentPassLoop = nullptr;
        CHfcEventLoop* now = HfcGetEventLoop();
        if (m_bDisposing || !m_pPlatform || (now && now->IsHeld())) return;
        CDispatchScope scope(this);
        try {
            if (m_bFocusToShownTab) FocusShownPageTab(m_bFocusVisible);
            OnPresentPass();
        } catch (...) {
        }
    });
    if (m_uPresentPass) m_pPresentPassLoop = loop;
}

void CHfcWindow::CancelPresentPass() {
    // Only the loop that was asked knows the call.
    if (m_uPresentPass && m_pPresentPassLoop == HfcGetEventLoop())
        m_pPresentPassLoop->CancelCallBeforeWait(m_uPresentPass);
    m_uPresentPass = 0;
    m_pPresentPassLoop = nullptr;
}

// --- the layer stack ---

int CHfcWindow::GetLayerIndex(const CHfcWindowLayer* layer) const {
    if (!layer) return -1;
    auto it = std::find(m_aStack.begin(), m_aStack.end(), layer);
    return it == m_aStack.end() ? -1 : int(it - m_aStack.begin());
}

CHfcWindowLayer* CHfcWindow::GetLayerByIndex(int index) const {
    return index >= 0 && index < int(m_aStack.size()) ? m_aStack[size_t(index)] : nullptr;
}

void CHfcWindow::RedrawAll() {
    Update(nullptr);
}

bool CHfcWindow::AddLayer(CHfcWindowLayer* layer, bool redraw) {
    if (!layer || HoldsLayer(layer)) return false;
    try {
        m_aStack.push_back(layer);
    } catch (...) {
        return false;
    }
    layer->SetParentWindow(this);
    // A layer made at another scale draws itself again at the window's, and is shown as a whole.
    const bool rescaling = m_bRescaling;
    m_bRescaling = true;
    const CHfcBmp* bmp = layer->GetOffscreen() ? layer->GetOffscreen()->GetBitmap() : nullptr;
    const bool rescaled = bmp && !(bmp->GetScale() == m_mScale) && layer->SetDeviceScale(m_mScale);
    m_bRescaling = rescaling;
    if (rescaled && !redraw) AddUpdateRect(&layer->GetRect());
    if (redraw) RedrawAll();
    return true;
}

bool CHfcWindow::RemoveLayer(CHfcWindowLayer* layer, bool redraw) {
    const int index = GetLayerIndex(layer);
    if (index < 0) return false;
    layer->OnRemoveFromParent(this);
    // The hook may have changed the stack: the layer is looked up again.
    const int now = GetLayerIndex(layer);
    if (now >= 0) m_aStack.erase(m_aStack.begin() + now);
    if (m_aStack.empty()) m_aStack.shrink_to_fit();
    if (redraw) RedrawAll();
    return true;
}

void CHfcWindow::RemoveAllLayers(bool redraw) {
    while (!m_aStack.empty()) RemoveLayer(m_aStack.back(), false);
    if (redraw) RedrawAll();
}

bool CHfcWindow::ReplaceLayer(CHfcWindowLayer* oldLayer, CHfcWindowLayer* newLayer, bool redraw) {
    if (!newLayer || GetLayerIndex(oldLayer) < 0) return false;
    // A layer that is in the stack already would be held twice.
    if (newLayer != oldLayer && HoldsLayer(newLayer)) return false;
    oldLayer->OnRemoveFromParent(this);
    const int index = GetLayerIndex(oldLayer);
    if (index < 0) return false;
    m_aStack[size_t(index)] = newLayer;
    newLayer->SetParentWindow(this);
    if (redraw) RedrawAll();
    return true;
}

bool CHfcWindow::OrderLayer(CHfcWindowLayer* layer, int order, bool redraw) {
    const int index = GetLayerIndex(layer);
    if (index < 0) return false;
    if (order == 0) {
        m_aStack.erase(m_aStack.begin() + index);
        m_aStack.push_back(layer);
    } else if (order == 1) {
        m_aStack.erase(m_aStack.begin() + index);
        m_aStack.insert(m_aStack.begin(), layer);
    }
    if (redraw) RedrawAll();
    return true;
}

void CHfcWindow::DrawLayers(bool now) {
    DrawLayers(nullptr, now);
}

void CHfcWindow::DrawLayers(const tagHfcRect* rect, bool now) {
    if (m_bRescaling) return;
    if (now) {
        tagHfcRect copy{0, 0, 0, 0};
        if (rect) copy = *rect;
        Update(rect ? &copy : nullptr);
    } else {
        AddUpdateRect(rect);
    }
}

// --- composing and presenting ---

void CHfcWindow::SetUpdateMethod(int method) {
    if (method == 0 || method == 1) m_iUpdateMethod = method;
}

bool CHfcWindow::ClipToClient(const tagHfcRect* rect, tagHfcRect* clipped) {
    const tagHfcRect client{0, 0, m_pFrame->GetWidth(), m_pFrame->GetHeight()};
    if (!rect) {
        *clipped = client;
    } else {
        clipped->left = std::max(rect->left, client.left);
        clipped->top = std::max(rect->top, client.top);
        clipped->right = std::min(rect->right, client.right);
        clipped->bottom = std::min(rect->bottom, client.bottom);
    }
    return clipped->right > clipped->left && clipped->bottom > clipped->top;
}

int CHfcWindow::OpaqueCover(const tagHfcRect& rect) const {
    for (int i = int(m_aStack.size()) - 1; i >= 0; --i) {
        const CHfcWindowLayer* layer = m_aStack[size_t(i)];
        if (layer->IsOpaque() && Covers(layer, rect)) return i;
    }
    return -1;
}

void CHfcWindow::ComposeRect(CHfcDrawContext* dc, tagHfcRect rect, bool clear) {
    // Under an opaque layer that covers the rectangle nothing shows: no clearing either (zoomed,
    // an opaque layer is copied in made opaque, its edge rows too).
    const int cover = OpaqueCover(rect);
    if (clear && cover >= 0) clear = false;
    if (clear && m_pFrame->LockPixels()) {
        ClearUnderTranslucent(m_pFrame, rect, m_aStack);
        m_pFrame->UnlockPixels();
    }
    // What lies above the covering layer is blended over it, so the rectangle comes out opaque;
    // zoomed, only a layer copied in made opaque is sure to fill its last device row and column.
    const bool opaque = cover >= 0 && (m_pFrame->GetScale().IsUnit() ||
                                       OpaqueCopied(m_aStack[size_t(cover)], *m_pFrame) != nullptr);
    try {
        m_aComposed.push_back(rect);
        m_aComposedOpaque.push_back(opaque);
    } catch (...) {
        // Without a record of it the rectangle is shown with the next full present.
        m_aComposed.resize(m_aComposedOpaque.size());
    }
    OnUpdate(dc, &rect);
}

void CHfcWindow::OnUpdate(CHfcDrawContext* dc, tagHfcRect* rect) {
    if (!dc || !rect) return;
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0) return;
    // The layers from the topmost one that covers the rectangle opaquely, or from the bottom.
    const int first = std::max(OpaqueCover(*rect), 0);
    for (size_t i = size_t(first); i < m_aStack.size(); ++i) {
        CHfcWindowLayer* layer = m_aStack[i];
        CHfcOffscreenContext* offscreen = layer->GetOffscreen();
        if (!layer->IsVisible() || !offscreen) continue;
        const tagHfcRect& place = layer->GetRect();
        // Zoomed, an opaque layer's picture may leave its last device row or column partly drawn
        // (the page ends inside it): it takes the place of what the frame held, made opaque, so
        // that the frame is opaque wherever the page is and comes out the same each time.
        if (CHfcBmp* picture = OpaqueCopied(layer, *m_pFrame)) {
            dc->CopyBmpOpaque(rect->left, rect->top, w, h, picture, rect->left - place.left,
                              rect->top - place.top);
            continue;
        }
        // A layer that covers the rectangle and the next one shown, when it covers it too, are
        // composed in one pass over the frame.
        size_t next = i + 1;
        while (next < m_aStack.size() && !m_aStack[next]->IsVisible()) ++next;
        CHfcBmp* below = PlainPicture(layer);
        CHfcBmp* above = next < m_aStack.size() ? PlainPicture(m_aStack[next]) : nullptr;
        if (below && above && Covers(layer, *rect) && Covers(m_aStack[next], *rect)) {
            const tagHfcRect& upper = m_aStack[next]->GetRect();
            dc->CopyBmpPair(rect->left, rect->top, w, h, below, rect->left - place.left,
                            rect->top - place.top, above, rect->left - upper.left, rect->top - upper.top);
            i = next;
            continue;
        }
        offscreen->CopyToContext(dc, rect->left, rect->top, w, h, rect->left - place.left,
                                 rect->top - place.top);
    }
    DrawFocusRing(dc, *rect);
}

void CHfcWindow::OnPostUpdate(CHfcDrawContext* dc, tagHfcRect*) {
    if (dc) dc->Flush();
}

void CHfcWindow::Update(tagHfcRect* rect) {
    if (!m_pPlatform) return;
    tagHfcRect clipped;
    if (!ClipToClient(rect, &clipped)) return;
    CHfcDrawContext dc(this);
    // Composed on a cleared frame, so translucent layers never build up over an old picture.
    ComposeRect(&dc, clipped, true);
    OnPostUpdate(&dc, &clipped);
}

void CHfcWindow::AddUpdateRect(const tagHfcRect* rect) {
    if (!m_pPlatform) return;
    const tagHfcRect added = rect ? *rect : tagHfcRect{0, 0, m_pFrame->GetWidth(), m_pFrame->GetHeight()};
    if (m_iUpdateMethod == 1) {
        for (tagHfcRect& listed : m_aUpdateRects) {
            if (Contains(listed, added)) return;
            if (Contains(added, listed)) {
                listed = added;
                return;
            }
        }
        try {
            m_aUpdateRects.push_back(added);
        } catch (...) {
            // Could not be queued: the area is shown at once instead.
            tagHfcRect copy = added;
            Update(&copy);
        }
        return;
    }
    if (m_mUpdateUnion.right - m_mUpdateUnion.left > 0) {
        m_mUpdateUnion.left = std::min(m_mUpdateUnion.left, added.left);
        m_mUpdateUnion.top = std::min(m_mUpdateUnion.top, added.top);
        m_mUpdateUnion.right = std::max(m_mUpdateUnion.right, added.right);
        m_mUpdateUnion.bottom = std::max(m_mUpdateUnion.bottom, added.bottom);
    } else {
        m_mUpdateUnion = added;
    }
}

void CHfcWindow::FlushUpdateRect() {
    // The ring goes where its control now stands, or goes with it.
    QueueFocusRing();
    if (m_iUpdateMethod == 0) {
        tagHfcRect pending = m_mUpdateUnion;
        m_mUpdateUnion = {0, 0, 0, 0};
        if (pending.right - pending.left >= 1 && pending.bottom - pending.top >= 1) Update(&pending);
        return;
    }
    if (m_aUpdateRects.empty()) return;
    std::vector<tagHfcRect> pending;
    pending.swap(m_aUpdateRects);
    if (!m_pPlatform) return;
    CHfcDrawContext dc(this);
    for (const tagHfcRect& rect : pending) {
        tagHfcRect clipped;
        if (ClipToClient(&rect, &clipped)) ComposeRect(&dc, clipped, true);
    }
    dc.Flush();
}

void CHfcWindow::FlushPort() {
    if (m_aComposed.empty()) return;
    // The system is shown the device pixels of what was composed.
    if (!m_mScale.IsUnit())
        for (tagHfcRect& r : m_aComposed) r = ToDevice(r);
    if (m_pPlatform)
        m_pPlatform->Present(*m_pFrame, m_aComposed.data(), m_aComposedOpaque.data(),
                             int(m_aComposed.size()));
    m_aComposed.clear();
    m_aComposedOpaque.clear();
}

// --- the system window's reports ---

void CHfcWindow::EndDispatch() {
    if (--m_iDispatchDepth > 0 || !m_bPostDestroyPending) return;
    m_bPostDestroyPending = false;
    // Last thing: the object may be gone after this.
    OnPostDestroy();
}

void CHfcWindow::OnDestroy() {
    RemoveAllLayers(false);
    MacUninstallDragEventHandler();
}

void CHfcWindow::OnPostDestroy() {
    delete this;
}

void CHfcWindow::OnPlatformDisposed() {
    if (!m_pPlatform) return;
    m_bDisposing = true;
    m_pPlatform = nullptr;
    // The system's picture goes with its window.
    m_pFrame = &m_mFrame;
    UnregisterEventTarget();
    KillTimer();
    CancelPresentPass();
    if (CHfcMouse* mouse = CHfcMouse::GetInstance()) {
        mouse->ForgetWindow(this);
        if (mouse->GetCapture() == static_cast<CHfcMouseListener*>(this)) mouse->ReleaseCapture();
    }
    if (CHfcKey* key = CHfcKey::GetInstance()) key->ForgetWindow(this);
    CHfcWindowList::Remove(this);
    const bool keepObject = m_bKeepObjectOnDispose;
    {
        CDispatchScope scope(this);
        try {
            OnDestroy();
        } catch (...) {
        }
        m_mFrame.Destroy();
        m_aComposed.clear();
        m_aComposedOpaque.clear();
        m_aUpdateRects.clear();
        m_mUpdateUnion = {0, 0, 0, 0};
        if (!keepObject) m_bPostDestroyPending = true;
    }
    // The scope's end ran OnPostDestroy unless an event of this window is still being handled.
}

void CHfcWindow::OnPlatformPaint() {
    if (m_bDisposing || !m_pPlatform) return;
    CDispatchScope scope(this);
    tagHfcRect client{0, 0, m_pFrame->GetWidth(), m_pFrame->GetHeight()};
    CHfcDrawContext dc(this);
    try {
        ComposeRect(&dc, client, true);
        OnPostUpdate(&dc, &client);
        if (!m_bFirstPaintDone) {
            m_bFirstPaintDone = true;
            OnFirstPaint();
        }
    } catch (...) {
    }
}

void CHfcWindow::OnPlatformActivated(bool active) {
    if (m_bDisposing) return;
    CDispatchScope scope(this);
    try {
        if (active) {
            CHfcWindowList::BringToFront(this);
            OnActivated();
        } else {
            OnDeactivated();
            m_bClickSeen = false;
        }
    } catch (...) {
    }
}

bool CHfcWindow::OnPlatformCloseRequest() {
    if (m_bDisposing) return false;
    CDispatchScope scope(this);
    try {
        return OnClose();
    } catch (...) {
        return false;
    }
}

void CHfcWindow::OnPlatformMoved(int x, int y) {
    if (m_bDisposing) return;
    CDispatchScope scope(this);
    try {
        OnMoved(x, y);
    } catch (...) {
    }
}

bool CHfcWindow::OnHfcEvent(const tagHfcEvent& event) {
    // The close command of the menu bar, which the application left to the window: the close box.
    if (event.m_uClass == HfcFourCC("cmds") && event.m_uKind == 1 &&
        uint32_t(event.m_aiParam[0]) == HfcFourCC("clos")) {
        if (m_bDisposing || !m_pPlatform) return true;
        CDispatchScope scope(this);
        if (OnPlatformCloseRequest() && m_pPlatform) m_pPlatform->Dispose();
        return true;
    }
    return false;
}

void CHfcWindow::OnPlatformGrabBroken() {
    if (CHfcMouse* mouse = CHfcMouse::GetInstance()) mouse->OnLostCaptureBySystem();
}

bool CHfcWindow::OnPlatformMouse(const tagHfcMouseEvent& event) {
    if (m_bDisposing || !m_pPlatform) return false;
    CDispatchScope scope(this);
    bool handled = false;
    try {
        handled = HandleMouse(event);
    } catch (...) {
    }
    // Moves wait for the tick.
    if (event.kind != tagHfcMouseEvent::kMove) AskForPresentPass();
    return handled;
}

bool CHfcWindow::OnPlatformKey(const tagHfcKeyEvent& event) {
    if (m_bDisposing || !m_pPlatform) return false;
    CDispatchScope scope(this);
    bool handled = false;
    try {
        handled = HandleKey(event);
    } catch (...) {
    }
    AskForPresentPass();
    return handled;
}

int CHfcWindow::OnPlatformDrag(int message, const std::vector<tagHfcDragRecord>& records, int x, int y,
                               int modifiers) {
    if (m_bDisposing || !m_pPlatform) return 0;
    CDispatchScope scope(this);
    try {
        return HandleDrag(message, records, x, y, modifiers);
    } catch (...) {
        return 0;
    }
}

int CHfcWindow::OnPlatformDrop(const std::vector<tagHfcDragRecord>& records, int x, int y, int modifiers) {
    if (m_bDisposing || !m_pPlatform) return 0;
    CDispatchScope scope(this);
    int effect = 0;
    try {
        effect = HandleDrag(0, records, x, y, modifiers);
    } catch (...) {
    }
    AskForPresentPass();
    return effect;
}
