#include "platform/ui/gtk/HfcGtkWindow.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/HfcScale.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcClipboardTypeRegistry.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcKeyTable.h"
#include "platform/ui/HfcUriList.h"
#include "platform/ui/HfcWindowFit.h"
#include "platform/ui/gtk/HfcGtkAccessible.h"
#include "platform/ui/gtk/HfcGtkWindowBackend.h"

namespace {

// Blocks larger than this are not taken from a drag: no block of the program comes near it.
constexpr int kMaxDragBlock = 64 * 1024 * 1024;

// The toplevel's data naming the window that made it.
constexpr char kWindowKey[] = "zq7-window";

// a / b rounded down and up, for b > 0.
int DivDown(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int DivUp(int a, int b) {
    return -DivDown(-a, b);
}

// The key table reads the toolkit's masks by their values; AltGr's level is none of them.
static_assert(GDK_SHIFT_MASK == 1u << 0 && GDK_CONTROL_MASK == 1u << 2 && GDK_MOD1_MASK == 1u << 3 &&
              GDK_MOD4_MASK == 1u << 6 && GDK_SUPER_MASK == 1u << 26);
int ModifiersOf(guint state) {
    return HfcTranslateModifiers(state);
}

// The toolkit counts the middle button 2 and the secondary 3; the system the other way round.
int ButtonOf(guint button) {
    switch (button) {
        case 2:
            return 3;
        case 3:
            return 2;
        default:
            return int(button);
    }
}

GdkDragAction ActionOf(int effect) {
    switch (effect) {
        case 1:
            return GDK_ACTION_MOVE;
        case 2:
            return GDK_ACTION_COPY;
        case 3:
            return GDK_ACTION_LINK;
        default:
            return GdkDragAction(0);
    }
}

// Straight alpha to the premultiplied pixels cairo paints.
inline uint32_t Premultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

// Copies the area (inside both) of a bitmap into a cairo picture at the same place as it stands,
// which is what cairo paints where the pixels are opaque.
void CopyOpaque(const CHfcBmp& bitmap, const tagHfcRect& area, cairo_surface_t* picture) {
    unsigned char* base = cairo_image_surface_get_data(picture);
    const size_t stride = size_t(cairo_image_surface_get_stride(picture));
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(base + size_t(y) * stride + size_t(area.left) * 4, bitmap.GetRow(y) + area.left,
                    size_t(area.right - area.left) * 4);
    cairo_surface_mark_dirty_rectangle(picture, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top);
}

// True when every pixel of the area (inside the bitmap) is opaque: cairo then paints the straight
// pixels as they are.
bool IsOpaque(const CHfcBmp& bitmap, const tagHfcRect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* row = bitmap.GetRow(y) + area.left;
        const int n = area.right - area.left;
        int x = 0;
        uint32_t all = 0xFF000000u;
#if defined(__SSE2__)
        __m128i a = _mm_set1_epi32(-1), b = a;
        for (; x + 8 <= n; x += 8) {
            a = _mm_and_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
            b = _mm_and_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4)));
        }
        a = _mm_and_si128(a, b);
        a = _mm_and_si128(a, _mm_shuffle_epi32(a, 0x4E));
        a = _mm_and_si128(a, _mm_shuffle_epi32(a, 0xB1));
        all &= uint32_t(_mm_cvtsi128_si32(a));
#endif
        for (; x < n; ++x) all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

// With the trace on, the end of the frame that first showed a window's content is traced with the
// content's place on the screen: start-up is timed to this line, and a tool finds the content by it.
void TraceFirstFrame(GdkFrameClock* clock, gpointer area) {
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(TraceFirstFrame), area);
    GtkWidget* widget = GTK_WIDGET(area);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    const char* title = gtk_window_get_title(GTK_WINDOW(gtk_widget_get_toplevel(widget)));
    HfcDebugPrintf("window \"%s\" first frame presented: content %dx%d at %d,%d", title ? title : "",
                   gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget), x, y);
}

}  // namespace

CHfcGtkWindow::CHfcGtkWindow(CHfcGtkWindowBackend* backend, CHfcPlatformWindowListener* listener)
    : m_pBackend(backend), m_pListener(listener) {}

CHfcGtkWindow::~CHfcGtkWindow() {
    delete m_pAccessible;
    m_pAccessible = nullptr;
    CancelDeferredLeave();
    EndDrag();
    if (m_pWindow) {
        g_signal_handlers_disconnect_by_data(m_pWindow, this);
        if (m_pArea) g_signal_handlers_disconnect_by_data(m_pArea, this);
        DisconnectScroll();
        if (m_pMenuBar) gtk_container_remove(GTK_CONTAINER(m_pBox), m_pMenuBar);
        gtk_widget_destroy(m_pWindow);
    }
    if (m_pMenuBar) g_object_unref(m_pMenuBar);
    DropSharedPicture();
    if (m_pDirect) {
        cairo_surface_finish(m_pDirect);
        cairo_surface_destroy(m_pDirect);
    }
    if (m_pPicture) cairo_surface_destroy(m_pPicture);
    if (m_pConverted) cairo_region_destroy(m_pConverted);
    if (m_pUnsorted) cairo_region_destroy(m_pUnsorted);
}

bool CHfcGtkWindow::MakePictures(int width, int height) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_region_t* converted = cairo_region_create();
    cairo_region_t* unsorted = cairo_region_create();
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
        cairo_region_status(converted) != CAIRO_STATUS_SUCCESS ||
        cairo_region_status(unsorted) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        cairo_region_destroy(converted);
        cairo_region_destroy(unsorted);
        return false;
    }
    if (m_pPicture) cairo_surface_destroy(m_pPicture);
    if (m_pConverted) cairo_region_destroy(m_pConverted);
    if (m_pUnsorted) cairo_region_destroy(m_pUnsorted);
    // The pictures hold the content's pixels: the toolkit paints them one to one on the device.
    cairo_surface_set_device_scale(picture, m_iScale, m_iScale);
    m_pPicture = picture;
    m_pConverted = converted;
    m_pUnsorted = unsorted;
    // Made again, at the new size, when next asked for.
    DropSharedPicture();
    // Finished first: nothing of cairo reads the old store after this.
    if (m_pDirect) {
        cairo_surface_finish(m_pDirect);
        cairo_surface_destroy(m_pDirect);
        m_pDirect = nullptr;
    }
    if (!m_mSurface.Create(width, height)) return true;
    cairo_surface_t* direct =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_mSurface.GetRow(0)),
                                            CAIRO_FORMAT_ARGB32, width, height, m_mSurface.GetRowBytes());
    if (cairo_surface_status(direct) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_set_device_scale(direct, m_iScale, m_iScale);
        m_pDirect = direct;
    } else {
        cairo_surface_destroy(direct);
        m_mSurface.Destroy();
    }
    return true;
}

bool CHfcGtkWindow::Create(const tagHfcWindowParam& param) {
    if (param.width <= 0 || param.height <= 0) return false;
    m_pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!m_pWindow) return false;
    m_iScale = ToolkitScale();
    if (!MakePictures(param.width, param.height)) {
        gtk_widget_destroy(m_pWindow);
        m_pWindow = nullptr;
        return false;
    }
    g_object_set_data(G_OBJECT(m_pWindow), kWindowKey, this);
    // Only a window that says so can be resized; its content then scrolls where it is cut.
    m_bResizable = (param.attributes & 0x10) != 0;
    gtk_window_set_resizable(GTK_WINDOW(m_pWindow), m_bResizable);
    gtk_window_set_deletable(GTK_WINDOW(m_pWindow), (param.attributes & 0x1) != 0);
    SetTitle(param.title.c_str());
    gtk_window_move(GTK_WINDOW(m_pWindow), param.x, param.y);
    m_mOuter = {param.x, param.y};

    m_pBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(m_pWindow), m_pBox);
    // A widget has one parent: only the first window given the bar shows it.
    GtkWidget* menuBar = static_cast<GtkWidget*>(param.menuBarWidget);
    if (menuBar && GTK_IS_WIDGET(menuBar) && !gtk_widget_get_parent(menuBar)) {
        m_pMenuBar = GTK_WIDGET(g_object_ref(menuBar));
        gtk_box_pack_start(GTK_BOX(m_pBox), m_pMenuBar, FALSE, FALSE, 0);
    }
    // A drawing area whose accessible object holds the controls the window describes.
    m_pArea = GTK_WIDGET(g_object_new(CHfcGtkAccessible::ContentType(), nullptr));
    m_pAccessible = new CHfcGtkAccessible(m_pArea, m_pListener);
    m_pAccessible->SetScale(m_iScale);
    gtk_widget_set_has_tooltip(m_pArea, TRUE);
    gtk_widget_set_can_focus(m_pArea, TRUE);
    gtk_widget_add_events(m_pArea, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                       GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                       GDK_FOCUS_CHANGE_MASK);
    // The content scrolls in a window smaller than it; the window asks for the content's size.
    m_pScroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_pScroll), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(m_pScroll), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(m_pScroll), TRUE);
    gtk_container_add(GTK_CONTAINER(m_pScroll), m_pArea);
    if (GtkWidget* viewport = gtk_bin_get_child(GTK_BIN(m_pScroll)); GTK_IS_VIEWPORT(viewport))
        gtk_viewport_set_shadow_type(GTK_VIEWPORT(viewport), GTK_SHADOW_NONE);
    gtk_box_pack_start(GTK_BOX(m_pBox), m_pScroll, TRUE, TRUE, 0);
    m_mContent = {param.x, param.y, param.x + param.width, param.y + param.height};
    gtk_widget_set_size_request(m_pArea, DivUp(param.width, m_iScale), DivUp(param.height, m_iScale));
    // After the viewport has moved the content.
    for (GtkAdjustment* adjustment : {gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(m_pScroll)),
                                      gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(m_pScroll))})
        g_signal_connect_after(adjustment, "value-changed", G_CALLBACK(OnScrolled), this);

    g_signal_connect(m_pWindow, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_pWindow, "destroy", G_CALLBACK(OnDestroy), this);
    g_signal_connect(m_pWindow, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
    g_signal_connect(m_pWindow, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_pWindow, "map-event", G_CALLBACK(OnMap), this);
    g_signal_connect(m_pWindow, "window-state-event", G_CALLBACK(OnWindowState), this);
    g_signal_connect(m_pWindow, "focus-out-event", G_CALLBACK(OnFocusOut), this);
    g_signal_connect(m_pWindow, "notify::scale-factor", G_CALLBACK(OnScaleFactor), this);
    // The content's place on the screen is known once the toolkit has laid the window out, before
    // the window system reports the window placed.
    g_signal_connect(m_pArea, "size-allocate", G_CALLBACK(OnAreaAllocated), this);
    g_signal_connect(m_pArea, "map", G_CALLBACK(OnAreaMapped), this);
    g_signal_connect(m_pArea, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_pArea, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_pArea, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_pArea, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_pArea, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_pArea, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_pArea, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_pArea, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
    g_signal_connect(m_pArea, "drag-motion", G_CALLBACK(OnDragMotion), this);
    g_signal_connect(m_pArea, "drag-leave", G_CALLBACK(OnDragLeave), this);
    g_signal_connect(m_pArea, "drag-drop", G_CALLBACK(OnDragDrop), this);
    g_signal_connect(m_pArea, "drag-data-received", G_CALLBACK(OnDragDataReceived), this);
    g_signal_connect(m_pArea, "query-tooltip", G_CALLBACK(OnQueryTooltip), this);
    g_signal_connect(m_pArea, "popup-menu", G_CALLBACK(OnPopupMenu), this);

    gtk_widget_show_all(m_pBox);
    LimitSize();
    gtk_widget_realize(m_pWindow);
    // Keys reach the content whenever the window has the keyboard.
    gtk_widget_grab_focus(m_pArea);
    return true;
}

int CHfcGtkWindow::ToolkitScale() const {
    return std::clamp(m_pWindow ? gtk_widget_get_scale_factor(m_pWindow) : 1, 1, kHfcMaxWindowScale);
}

tagHfcRect CHfcGtkWindow::ToToolkit(const tagHfcRect& area) const {
    return {DivDown(area.left, m_iScale), DivDown(area.top, m_iScale), DivUp(area.right, m_iScale),
            DivUp(area.bottom, m_iScale)};
}

tagHfcPoint CHfcGtkWindow::FromToolkitScreen(int x, int y) const {
    return {m_mContent.left + (x - m_mContent.left) * m_iScale,
            m_mContent.top + (y - m_mContent.top) * m_iScale};
}

bool CHfcGtkWindow::ToToplevel(GtkWidget* toplevel, int x, int y, int* outX, int* outY) {
    auto* self =
        toplevel ? static_cast<CHfcGtkWindow*>(g_object_get_data(G_OBJECT(toplevel), kWindowKey)) : nullptr;
    GdkWindow* top = toplevel ? gtk_widget_get_window(toplevel) : nullptr;
    if (!self || self->m_bDisposed || !top) return false;
    int tx = 0, ty = 0;
    gdk_window_get_origin(top, &tx, &ty);
    *outX = self->m_mContent.left - tx + DivDown(x - self->m_mContent.left, self->m_iScale);
    *outY = self->m_mContent.top - ty + DivDown(y - self->m_mContent.top, self->m_iScale);
    return true;
}

void CHfcGtkWindow::OnScaleFactor(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (self->m_bDisposed) return;
    const int scale = self->ToolkitScale();
    if (scale != self->m_iScale) {
        self->m_iScale = scale;
        // The pixels stand; only how many of them a pixel of the toolkit takes changed.
        for (cairo_surface_t* picture : {self->m_pPicture, self->m_pDirect})
            if (picture) cairo_surface_set_device_scale(picture, scale, scale);
        self->DropSharedPicture();
        self->m_bNoShared = false;
        if (self->m_pAccessible) self->m_pAccessible->SetScale(scale);
        self->RequestAreaSize();
        // The owner makes its frame at the new scale and draws it once.
        self->m_pBackend->BeginEvent(self);
        self->m_pListener->OnPlatformScaleChanged();
        self->m_pBackend->EndEvent(self);
    }
    if (!self->m_bDisposed && self->m_pArea) gtk_widget_queue_draw(self->m_pArea);
}

void CHfcGtkWindow::RequestAreaSize() {
    if (!m_pArea) return;
    gtk_widget_set_size_request(m_pArea, DivUp(m_mContent.right - m_mContent.left, m_iScale),
                                DivUp(m_mContent.bottom - m_mContent.top, m_iScale));
    LimitSize();
}

unsigned long CHfcGtkWindow::GetXid() const {
    GdkWindow* window = m_pWindow ? gtk_widget_get_window(m_pWindow) : nullptr;
    return window && GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
}

void CHfcGtkWindow::Show() {
    if (m_pWindow) gtk_widget_show(m_pWindow);
}

void CHfcGtkWindow::Hide() {
    if (m_pWindow) gtk_widget_hide(m_pWindow);
}

bool CHfcGtkWindow::IsVisible() const {
    return m_pWindow && gtk_widget_get_visible(m_pWindow);
}

void CHfcGtkWindow::Activate() {
    if (m_pWindow) gtk_window_present(GTK_WINDOW(m_pWindow));
}

bool CHfcGtkWindow::IsActive() const {
    return m_pWindow && gtk_window_is_active(GTK_WINDOW(m_pWindow));
}

bool CHfcGtkWindow::Collapse() {
    if (!m_pWindow) return false;
    gtk_window_iconify(GTK_WINDOW(m_pWindow));
    return true;
}

bool CHfcGtkWindow::Expand() {
    if (!m_pWindow) return false;
    gtk_window_deiconify(GTK_WINDOW(m_pWindow));
    return true;
}

bool CHfcGtkWindow::SetContentSize(int width, int height) {
    if (!m_pWindow || width <= 0 || height <= 0 || !MakePictures(width, height)) return false;
    m_mContent.right = m_mContent.left + width;
    m_mContent.bottom = m_mContent.top + height;
    RequestAreaSize();
    return true;
}

void CHfcGtkWindow::LimitSize() {
    if (!m_pWindow || !m_pArea || !m_bResizable) return;
    int menuBar = 0;
    if (m_pMenuBar) gtk_widget_get_preferred_height(m_pMenuBar, nullptr, &menuBar);
    GdkGeometry limits{};
    limits.max_width = DivUp(m_mContent.right - m_mContent.left, m_iScale);
    limits.max_height = DivUp(m_mContent.bottom - m_mContent.top, m_iScale) + std::max(menuBar, 0);
    gtk_window_set_geometry_hints(GTK_WINDOW(m_pWindow), nullptr, &limits, GDK_HINT_MAX_SIZE);
}

void CHfcGtkWindow::TakeContentSize() {
    if (m_bDisposed || !m_pWindow) return;
    int menuBar = 0;
    if (m_pMenuBar) gtk_widget_get_preferred_height(m_pMenuBar, nullptr, &menuBar);
    const int width = std::max(DivUp(m_mContent.right - m_mContent.left, m_iScale), 1),
              height =
                  std::max(DivUp(m_mContent.bottom - m_mContent.top, m_iScale) + std::max(menuBar, 0), 1);
    gtk_window_resize(GTK_WINDOW(m_pWindow), width, height);
    FitWorkArea(width, height);
}

void CHfcGtkWindow::FitWorkArea(int width, int height) {
    GdkWindow* window = m_pWindow ? gtk_widget_get_window(m_pWindow) : nullptr;
    if (!window) return;
    // The frame stands at the window's size until the window manager has made the one asked for.
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    frame.width += width - gdk_window_get_width(window);
    frame.height += height - gdk_window_get_height(window);
    GdkDisplay* display = gdk_window_get_display(window);
    GdkMonitor* monitor = display ? gdk_display_get_monitor_at_window(display, window) : nullptr;
    if (!monitor || frame.width <= 0 || frame.height <= 0) return;
    GdkRectangle work{};
    gdk_monitor_get_workarea(monitor, &work);
    if (work.width <= 0 || work.height <= 0) return;
    const tagHfcRect outer{frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
    const tagHfcRect fitted = HfcFitFrame(outer, {work.x, work.y, work.x + work.width, work.y + work.height});
    const int narrower = frame.width - (fitted.right - fitted.left);
    const int lower = frame.height - (fitted.bottom - fitted.top);
    if (narrower > 0 || lower > 0)
        gtk_window_resize(GTK_WINDOW(m_pWindow), std::max(width - narrower, 1), std::max(height - lower, 1));
    if (fitted.left != outer.left || fitted.top != outer.top)
        gtk_window_move(GTK_WINDOW(m_pWindow), fitted.left, fitted.top);
}

tagHfcRect CHfcGtkWindow::GetViewRect() const {
    const int width = m_mContent.right - m_mContent.left, height = m_mContent.bottom - m_mContent.top;
    if (!m_pScroll) return {0, 0, width, height};
    GtkAdjustment* h = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(m_pScroll));
    GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(m_pScroll));
    // The adjustments count the toolkit's pixels.
    const int left = int(gtk_adjustment_get_value(h)) * m_iScale,
              top = int(gtk_adjustment_get_value(v)) * m_iScale;
    // Before the window is laid out the adjustments hold nothing: the whole content is meant.
    const int across = int(gtk_adjustment_get_page_size(h)) * m_iScale,
              down = int(gtk_adjustment_get_page_size(v)) * m_iScale;
    return {left, top, across > 0 ? std::min(left + across, width) : width,
            down > 0 ? std::min(top + down, height) : height};
}

void CHfcGtkWindow::RevealArea(const tagHfcRect& area) {
    if (m_bDisposed || !m_pScroll || area.right <= area.left || area.bottom <= area.top) return;
    const int width = DivUp(m_mContent.right - m_mContent.left, m_iScale),
              height = DivUp(m_mContent.bottom - m_mContent.top, m_iScale);
    const tagHfcRect shown = ToToolkit(area);
    GtkAdjustment* h = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(m_pScroll));
    GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(m_pScroll));
    const auto reveal = [](GtkAdjustment* adjustment, int content, int first, int last) {
        const int view = int(gtk_adjustment_get_page_size(adjustment));
        if (view <= 0 || view >= content) return;
        const int now = int(gtk_adjustment_get_value(adjustment));
        const int wanted = HfcRevealScroll(now, view, content, std::max(first, 0), std::min(last, content));
        if (wanted != now) gtk_adjustment_set_value(adjustment, wanted);
    };
    reveal(h, width, shown.left, shown.right);
    reveal(v, height, shown.top, shown.bottom);
}

void CHfcGtkWindow::DisconnectScroll() {
    if (!m_pScroll) return;
    g_signal_handlers_disconnect_by_data(gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(m_pScroll)),
                                         this);
    g_signal_handlers_disconnect_by_data(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(m_pScroll)),
                                         this);
}

void CHfcGtkWindow::OnScrolled(GtkAdjustment*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (self->m_bDisposed) return;
    self->UpdateContentOrigin();
    if (self->m_pAccessible) self->m_pAccessible->ViewChanged();
}

void CHfcGtkWindow::SetIcon(const std::vector<const CHfcBmp*>& pictures) {
    if (!m_pWindow) return;
    GList* list = nullptr;
    for (const CHfcBmp* picture : pictures) {
        if (!picture || picture->GetDeviceWidth() <= 0 || picture->GetDeviceHeight() <= 0) continue;
        const int w = picture->GetDeviceWidth(), h = picture->GetDeviceHeight();
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
        if (!pixbuf) continue;
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        // The toolkit's pictures are bytes R, G, B, A of straight alpha.
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = picture->GetRow(y);
            guchar* out = pixels + size_t(y) * size_t(stride);
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[x], a = p >> 24;
                uint32_t c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
                if (picture->IsPreMultiplied())
                    for (uint32_t& v : c) v = a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0;
                out[x * 4 + 0] = guchar(c[0]);
                out[x * 4 + 1] = guchar(c[1]);
                out[x * 4 + 2] = guchar(c[2]);
                out[x * 4 + 3] = guchar(a);
            }
        }
        list = g_list_append(list, pixbuf);
    }
    gtk_window_set_icon_list(GTK_WINDOW(m_pWindow), list);
    g_list_free_full(list, g_object_unref);
}

void CHfcGtkWindow::SetTitle(const char* title) {
    if (!m_pWindow) return;
    gchar* valid = g_utf8_make_valid(title ? title : "", -1);
    gtk_window_set_title(GTK_WINDOW(m_pWindow), valid);
    g_free(valid);
}

void CHfcGtkWindow::GrabKeyFocus() {
    if (m_pArea) gtk_widget_grab_focus(m_pArea);
}

void CHfcGtkWindow::ApplyCursor(GdkCursor* cursor) {
    GdkWindow* window = m_pArea ? gtk_widget_get_window(m_pArea) : nullptr;
    if (window) gdk_window_set_cursor(window, cursor);
}

void CHfcGtkWindow::CopyPremultiplied(const CHfcBmp& bitmap, tagHfcRect area, cairo_surface_t* picture) {
    cairo_surface_flush(picture);
    unsigned char* base = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min({area.right, bitmap.GetDeviceWidth(), cairo_image_surface_get_width(picture)});
    area.bottom = std::min({area.bottom, bitmap.GetDeviceHeight(), cairo_image_surface_get_height(picture)});
    if (!base || area.right <= area.left || area.bottom <= area.top) return;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* source = bitmap.GetRow(y);
        auto* target = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(stride));
        for (int x = area.left; x < area.right; ++x) target[x] = Premultiplied(source[x]);
    }
    cairo_surface_mark_dirty_rectangle(picture, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top);
}

cairo_surface_t* CHfcGtkWindow::SharedPicture() {
    if (m_pShared || m_bNoShared || !m_pDirect) return m_pShared;
    GdkWindow* window = m_pArea ? gtk_widget_get_window(m_pArea) : nullptr;
    if (!window) return nullptr;
    const int width = m_mSurface.GetDeviceWidth(), height = m_mSurface.GetDeviceHeight();
    // The shared picture counts the toolkit's pixels: a content of part of one has none.
    if (width % m_iScale || height % m_iScale) {
        m_bNoShared = true;
        return nullptr;
    }
    cairo_surface_t* shared = gdk_window_create_similar_image_surface(
        window, CAIRO_FORMAT_ARGB32, width / m_iScale, height / m_iScale, m_iScale);
    // Only a picture the window system reads in place is worth the copy: a plain one in the
    // program's memory would be uploaded as the surface is.
    if (!shared || cairo_surface_status(shared) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(shared) != CAIRO_SURFACE_TYPE_IMAGE || !cairo_surface_get_device(shared) ||
        cairo_image_surface_get_format(shared) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_width(shared) != width || cairo_image_surface_get_height(shared) != height ||
        !cairo_image_surface_get_data(shared)) {
        if (shared) cairo_surface_destroy(shared);
        m_bNoShared = true;
        return nullptr;
    }
    CopyOpaque(m_mSurface, {0, 0, width, height}, shared);
    m_pShared = shared;
    return m_pShared;
}

void CHfcGtkWindow::DropSharedPicture() {
    if (m_pShared) cairo_surface_destroy(m_pShared);
    m_pShared = nullptr;
}

void CHfcGtkWindow::ShowArea(const CHfcBmp& frame, tagHfcRect area, bool opaque) {
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min({area.right, frame.GetDeviceWidth(), cairo_image_surface_get_width(m_pPicture)});
    area.bottom =
        std::min({area.bottom, frame.GetDeviceHeight(), cairo_image_surface_get_height(m_pPicture)});
    if (area.right <= area.left || area.bottom <= area.top) return;
    if (m_pDirect && &frame == &m_mSurface && !m_bPainted) {
        // Nothing of the window has been painted yet: the area is sorted when it is, from the
        // surface as it stands then. The first paint composes and presents the whole content, so
        // a frame composed before it (a page half made) is not converted for nothing.
        const cairo_rectangle_int_t box{area.left, area.top, area.right - area.left, area.bottom - area.top};
        cairo_region_union_rectangle(m_pUnsorted, &box);
        return;
    }
    SortArea(frame, area, opaque);
}

void CHfcGtkWindow::SortArea(const CHfcBmp& frame, const tagHfcRect& area, bool opaque) {
    const cairo_rectangle_int_t box{area.left, area.top, area.right - area.left, area.bottom - area.top};
    cairo_region_subtract_rectangle(m_pUnsorted, &box);
    const bool direct = m_pDirect && &frame == &m_mSurface;
    if (direct && !opaque) {
        ++m_iOpacityScans;
        opaque = IsOpaque(frame, area);
    }
    if (direct && opaque) {
        if (cairo_surface_t* shared = SharedPicture()) {
            // Flushed first: the window system may still be reading what it showed before.
            cairo_surface_flush(shared);
            CopyOpaque(frame, area, shared);
        } else {
            // Cairo's copies of the surface (made when it was painted) are dropped before it is
            // told what changed.
            cairo_surface_flush(m_pDirect);
            cairo_surface_mark_dirty_rectangle(m_pDirect, box.x, box.y, box.width, box.height);
        }
        cairo_region_subtract_rectangle(m_pConverted, &box);
        return;
    }
    CopyPremultiplied(frame, area, m_pPicture);
    cairo_region_union_rectangle(m_pConverted, &box);
}

tagHfcRect CHfcGtkWindow::DrawnAreaOf(const tagHfcRect& changed, int scale, int width, int height) {
    // Scaled up, each device pixel is sampled between the two content pixels nearest its centre:
    // the device pixel on either side of a changed rectangle takes a part of its edge. One content
    // pixel more on each side holds those; unscaled, the pixels are painted as they are.
    const int reach = scale > 1 ? 1 : 0;
    return {std::max(changed.left - reach, 0), std::max(changed.top - reach, 0),
            std::min(changed.right + reach, width), std::min(changed.bottom + reach, height)};
}

void CHfcGtkWindow::Present(const CHfcBmp& frame, const tagHfcRect* rects, const uint8_t* opaque, int count) {
    if (m_bDisposed || !m_pPicture || !rects) return;
    // Where the toolkit's scale is beyond the content's, it stretches the content the rest of the way.
    const int scale = m_pArea && gtk_widget_get_scale_factor(m_pArea) > m_iScale ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        ShowArea(frame, rects[i], opaque && opaque[i]);
        // Inside the draw handler the whole area is being painted anyway.
        const tagHfcRect& r = rects[i];
        if (m_bInDraw || !m_pArea || r.right <= r.left || r.bottom <= r.top) continue;
        const tagHfcRect drawn = ToToolkit(DrawnAreaOf(r, scale, cairo_image_surface_get_width(m_pPicture),
                                                       cairo_image_surface_get_height(m_pPicture)));
        if (drawn.right > drawn.left && drawn.bottom > drawn.top)
            gtk_widget_queue_draw_area(m_pArea, drawn.left, drawn.top, drawn.right - drawn.left,
                                       drawn.bottom - drawn.top);
    }
    // What changed on the screen may have changed what the accessibility was told.
    if (m_pAccessible && count > 0) m_pAccessible->ContentChanged(rects, count);
}

gboolean CHfcGtkWindow::OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                                       gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (self->m_bDisposed || keyboard) return FALSE;
    std::string text;
    tagHfcRect area{0, 0, 0, 0};
    const int scale = self->m_iScale;
    if (!self->m_pListener->OnPlatformTooltip(x * scale, y * scale, &text, &area)) return FALSE;
    gtk_tooltip_set_text(tooltip, text.c_str());
    area = self->ToToolkit(area);
    const GdkRectangle tip{area.left, area.top, area.right - area.left, area.bottom - area.top};
    gtk_tooltip_set_tip_area(tooltip, &tip);
    return TRUE;
}

gboolean CHfcGtkWindow::OnPopupMenu(GtkWidget*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    return !self->m_bDisposed && self->m_pListener->OnPlatformMenuKey();
}

gboolean CHfcGtkWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (!self->m_bPainted) {
        // The first time the window appears the program draws its whole content.
        self->m_bPainted = true;
        self->m_bInDraw = true;
        self->m_pListener->OnPlatformPaint();
        self->m_bInDraw = false;
        if (self->m_bDisposed) return TRUE;
        GdkFrameClock* clock = HfcIsTraceOn() ? gtk_widget_get_frame_clock(self->m_pArea) : nullptr;
        if (clock)
            g_signal_connect_object(clock, "after-paint", G_CALLBACK(TraceFirstFrame), self->m_pArea,
                                    GConnectFlags(0));
    }
    self->PaintContent(cr);
    return TRUE;
}

void CHfcGtkWindow::PaintContent(cairo_t* cr) {
    if (!cr || !m_pPicture) return;
    // What was presented before the first paint is sorted now, from the surface as it stands.
    while (!cairo_region_is_empty(m_pUnsorted)) {
        cairo_rectangle_int_t box;
        cairo_region_get_rectangle(m_pUnsorted, 0, &box);
        SortArea(m_mSurface, {box.x, box.y, box.x + box.width, box.y + box.height}, false);
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Only the content's pixels: at a scale that leaves part of a toolkit's pixel past the content,
    // that part keeps the window's background.
    const double scale = m_iScale;
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(m_pPicture) / scale,
                    cairo_image_surface_get_height(m_pPicture) / scale);
    cairo_clip(cr);
    if (m_pDirect) {
        cairo_set_source_surface(cr, m_pShared ? m_pShared : m_pDirect, 0, 0);
        cairo_paint(cr);
        if (cairo_region_is_empty(m_pConverted)) {
            cairo_restore(cr);
            return;
        }
        // The region counts the content's pixels.
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        cairo_scale(cr, 1 / scale, 1 / scale);
        gdk_cairo_region(cr, m_pConverted);
        cairo_set_matrix(cr, &matrix);
        cairo_clip(cr);
    }
    cairo_set_source_surface(cr, m_pPicture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CHfcGtkWindow::Dispose() {
    if (m_bDisposed) return;
    m_bDisposed = true;
    if (m_pAccessible) m_pAccessible->Detach();
    CancelDeferredLeave();
    EndDrag();
    if (m_pWindow) {
        g_signal_handlers_disconnect_by_data(m_pWindow, this);
        g_signal_handlers_disconnect_by_data(m_pArea, this);
        DisconnectScroll();
        // The menu bar's widgets belong to the bar: they leave before the window goes.
        if (m_pMenuBar) {
            gtk_container_remove(GTK_CONTAINER(m_pBox), m_pMenuBar);
            g_object_unref(m_pMenuBar);
            m_pMenuBar = nullptr;
        }
        gtk_widget_destroy(m_pWindow);
    }
    m_pWindow = m_pBox = m_pArea = m_pScroll = nullptr;
    DropSharedPicture();
    m_pBackend->Forget(this);
    m_pListener->OnPlatformDisposed();
}

void CHfcGtkWindow::OnDestroy(GtkWidget*, gpointer data) {
    // Destroyed by someone else: the window is gone all the same.
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (self->m_bDisposed) return;
    self->m_bDisposed = true;
    if (self->m_pAccessible) self->m_pAccessible->Detach();
    self->CancelDeferredLeave();
    self->EndDrag();
    if (self->m_pMenuBar) {
        g_object_unref(self->m_pMenuBar);
        self->m_pMenuBar = nullptr;
    }
    self->DisconnectScroll();
    self->m_pWindow = self->m_pBox = self->m_pArea = self->m_pScroll = nullptr;
    self->m_pBackend->Forget(self);
    self->m_pListener->OnPlatformDisposed();
}

gboolean CHfcGtkWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (!self->m_bDisposed && self->m_pListener->OnPlatformCloseRequest() && !self->m_bDisposed)
        self->Dispose();
    // The window never closes on its own: it goes only through Dispose.
    return TRUE;
}

void CHfcGtkWindow::OnActiveChanged(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (!self->m_bDisposed) self->m_pListener->OnPlatformActivated(self->IsActive());
}

void CHfcGtkWindow::UpdateContentOrigin() {
    GdkWindow* window = m_pArea ? gtk_widget_get_window(m_pArea) : nullptr;
    if (!window) return;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    const int w = m_mContent.right - m_mContent.left, h = m_mContent.bottom - m_mContent.top;
    m_mContent = {x, y, x + w, y + h};
}

gboolean CHfcGtkWindow::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (self->m_bDisposed) return FALSE;
    self->UpdateContentOrigin();
    // The place the window was made at and is moved to is that of its frame; the event's is that
    // of the window inside a window manager's frame. Reporting the frame's keeps a stored place
    // from creeping down by the frame's title bar at every start.
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(self->m_pWindow), &x, &y);
    if (x != self->m_mOuter.x || y != self->m_mOuter.y) {
        self->m_mOuter = {x, y};
        self->m_pListener->OnPlatformMoved(x, y);
    }
    return FALSE;
}

gboolean CHfcGtkWindow::OnMap(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    self->UpdateContentOrigin();
    // Once it stands the window manager's frame is known: the whole of it is fitted on the screen.
    if (!self->m_bFitted && !self->m_bDisposed && self->m_bResizable) {
        self->m_bFitted = true;
        int width = 0, height = 0;
        gtk_window_get_size(GTK_WINDOW(self->m_pWindow), &width, &height);
        self->FitWorkArea(width, height);
    }
    return FALSE;
}

void CHfcGtkWindow::OnAreaAllocated(GtkWidget* area, GdkRectangle*, gpointer data) {
    OnAreaMapped(area, data);
}

void CHfcGtkWindow::OnAreaMapped(GtkWidget*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (!self->m_bDisposed) self->UpdateContentOrigin();
}

gboolean CHfcGtkWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<CHfcGtkWindow*>(data)->m_bCollapsed =
        (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    return FALSE;
}

gboolean CHfcGtkWindow::OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
    // Keys held while the window lost the keyboard start afresh when it comes back.
    static_cast<CHfcGtkWindow*>(data)->m_aKeysDown.clear();
    return FALSE;
}

// --- input ---

bool CHfcGtkWindow::ReportMouse(tagHfcMouseEvent event) {
    if (m_bDisposed) return true;
    m_pBackend->BeginEvent(this);
    const bool handled = m_pListener->OnPlatformMouse(event);
    m_pBackend->EndEvent(this);
    // A press the window leaves to the system activates it, as a click on an inactive window does.
    if (!m_bDisposed && !handled && event.kind == tagHfcMouseEvent::kPress && !IsActive())
        gtk_window_present_with_time(GTK_WINDOW(m_pWindow), event.timeMs);
    return handled || m_bDisposed;
}

gboolean CHfcGtkWindow::OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    // The toolkit's own double and triple clicks follow presses already sent: clicks are counted
    // from the presses alone.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
    tagHfcMouseEvent mouse;
    mouse.kind = event->type == GDK_BUTTON_PRESS ? tagHfcMouseEvent::kPress : tagHfcMouseEvent::kRelease;
    mouse.button = ButtonOf(event->button);
    const tagHfcPoint at = self->FromToolkitArea(event->x, event->y);
    mouse.x = at.x;
    mouse.y = at.y;
    mouse.modifiers = ModifiersOf(event->state);
    mouse.timeMs = event->time;
    self->ReportMouse(mouse);
    return TRUE;
}

gboolean CHfcGtkWindow::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    tagHfcMouseEvent mouse;
    mouse.kind = tagHfcMouseEvent::kMove;
    const tagHfcPoint at = self->FromToolkitArea(event->x, event->y);
    mouse.x = at.x;
    mouse.y = at.y;
    mouse.modifiers = ModifiersOf(event->state);
    mouse.buttonHeld = (event->state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK |
                                        GDK_BUTTON4_MASK | GDK_BUTTON5_MASK)) != 0;
    mouse.timeMs = event->time;
    self->ReportMouse(mouse);
    return TRUE;
}

gboolean CHfcGtkWindow::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    tagHfcMouseEvent mouse;
    mouse.kind = tagHfcMouseEvent::kWheel;
    const tagHfcPoint at = self->FromToolkitArea(event->x, event->y);
    mouse.x = at.x;
    mouse.y = at.y;
    mouse.modifiers = ModifiersOf(event->state);
    mouse.timeMs = event->time;
    // A wheel the content leaves (over none of its controls that take it) scrolls the content.
    auto send = [&](int axis, int delta) {
        mouse.axis = axis;
        mouse.delta = delta;
        self->m_bWheelTaken = self->ReportMouse(mouse);
    };
    switch (event->direction) {
        case GDK_SCROLL_UP:
            send(1, 1);
            break;
        case GDK_SCROLL_DOWN:
            send(1, -1);
            break;
        case GDK_SCROLL_LEFT:
            send(0, 1);
            break;
        case GDK_SCROLL_RIGHT:
            send(0, -1);
            break;
        case GDK_SCROLL_SMOOTH: {
            // Whole steps only; the rest waits for the next event.
            self->m_dScrollX += event->delta_x;
            self->m_dScrollY += event->delta_y;
            while (!self->m_bDisposed && std::fabs(self->m_dScrollY) >= 1.0) {
                const int step = self->m_dScrollY > 0 ? 1 : -1;
                self->m_dScrollY -= step;
                send(1, -step);
            }
            while (!self->m_bDisposed && std::fabs(self->m_dScrollX) >= 1.0) {
                const int step = self->m_dScrollX > 0 ? 1 : -1;
                self->m_dScrollX -= step;
                send(0, -step);
            }
            break;
        }
    }
    return self->m_bDisposed || self->m_bWheelTaken ? TRUE : FALSE;
}

gboolean CHfcGtkWindow::OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (self->m_bDisposed) return FALSE;
    tagHfcKeyEvent key;
    if (event->type == GDK_KEY_PRESS) {
        // The toolkit sends a held key's repeats as further presses.
        const bool repeat = !self->m_aKeysDown.insert(event->hardware_keycode).second;
        key.kind = repeat ? tagHfcKeyEvent::kRepeat : tagHfcKeyEvent::kDown;
    } else {
        self->m_aKeysDown.erase(event->hardware_keycode);
        key.kind = tagHfcKeyEvent::kUp;
    }
    tagHfcKeyCode code;
    if (!HfcTranslateKey(event->keyval, gdk_keyval_to_unicode(event->keyval), &code)) return FALSE;
    key.character = code.character;
    key.key = code.key;
    key.modifiers = ModifiersOf(event->state);
    return self->m_pListener->OnPlatformKey(key) ? TRUE : FALSE;
}

gboolean CHfcGtkWindow::OnGrabBroken(GtkWidget*, GdkEventGrabBroken*, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (!self->m_bDisposed) self->m_pListener->OnPlatformGrabBroken();
    return FALSE;
}

// --- drags coming in ---

void CHfcGtkWindow::SetDragReceive(bool enable) {
    if (!m_pArea || enable == m_bDragReceive) return;
    m_bDragReceive = enable;
    if (enable) {
        // No defaults: the window decides on every motion and fetches the data itself.
        gtk_drag_dest_set(m_pArea, GtkDestDefaults(0), nullptr, 0,
                          GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    } else {
        gtk_drag_dest_unset(m_pArea);
        CancelDeferredLeave();
        EndDrag();
    }
}

int CHfcGtkWindow::DragModifiers() const {
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    return keymap ? ModifiersOf(gdk_keymap_get_modifier_state(keymap)) : 0;
}

void CHfcGtkWindow::EndDrag() {
    if (m_pDrag) g_object_unref(m_pDrag);
    m_pDrag = nullptr;
    m_aDragSlots.clear();
    m_iDragPending = 0;
    m_bDragEntered = m_bDropPending = m_bMotionPending = false;
}

void CHfcGtkWindow::BeginDrag(GdkDragContext* context, guint time) {
    EndDrag();
    m_pDrag = GDK_DRAG_CONTEXT(g_object_ref(context));
    // The program's own types come only from a drag the program started: the same names from
    // another process are refused. Files come by their URIs, fetched once for the whole drag.
    const bool ours = gtk_drag_get_source_widget(context) != nullptr;
    bool uriList = false;
    for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next) {
        GdkAtom target = GDK_POINTER_TO_ATOM(l->data);
        gchar* name = gdk_atom_name(target);
        if (!name) continue;
        uint32_t type = 0;
        if (g_strcmp0(name, "text/uri-list") == 0 && !uriList) {
            uriList = true;
            type = CHfcDragFlavor::kTypeFile;
        } else if (ours) {
            type = CHfcClipboardTypeRegistry::Find(name);
        }
        g_free(name);
        if (!type) continue;
        try {
            m_aDragSlots.push_back({target, type, false, {}});
        } catch (...) {
            continue;
        }
    }
    m_iDragPending = int(m_aDragSlots.size());
    // Targets are copied first: a reply may come before the last request is made.
    std::vector<GdkAtom> targets;
    for (const tagDragSlot& slot : m_aDragSlots) targets.push_back(slot.target);
    for (GdkAtom target : targets)
        if (m_pArea && m_pDrag == context) gtk_drag_get_data(m_pArea, context, target, time);
}

std::vector<tagHfcDragRecord> CHfcGtkWindow::DragRecords() const {
    std::vector<tagHfcDragRecord> records;
    for (const tagDragSlot& slot : m_aDragSlots)
        for (const tagHfcDragRecord& record : slot.records) {
            records.push_back(record);
            records.back().item = int32_t(records.size() - 1);
        }
    return records;
}

void CHfcGtkWindow::CancelDeferredLeave() {
    if (m_uLeaveSource) g_source_remove(m_uLeaveSource);
    m_uLeaveSource = 0;
}

gboolean CHfcGtkWindow::OnDragMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                                     gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (self->m_bDisposed || !self->m_bDragReceive) {
        gdk_drag_status(context, GdkDragAction(0), time);
        return TRUE;
    }
    if (self->m_uLeaveSource && context == self->m_pDrag) {
        // Back in before the leave was told: it is not told at all.
        self->CancelDeferredLeave();
    } else if (self->m_uLeaveSource) {
        OnDeferredLeave(self);
    }
    if (context != self->m_pDrag) self->BeginDrag(context, time);
    self->m_iDragX = self->m_mContent.left + x * self->m_iScale;
    self->m_iDragY = self->m_mContent.top + y * self->m_iScale;
    self->m_uDragTime = time;
    if (self->m_aDragSlots.empty()) {
        // Nothing the program takes: the drag is refused here.
        gdk_drag_status(context, GdkDragAction(0), time);
        return TRUE;
    }
    if (!self->DragDataComplete()) {
        self->m_bMotionPending = true;
        gdk_drag_status(context, GdkDragAction(0), time);
        return TRUE;
    }
    self->DeliverDragMotion();
    return TRUE;
}

void CHfcGtkWindow::OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint, gint,
                                       GtkSelectionData* data, guint, guint, gpointer self_) {
    auto* self = static_cast<CHfcGtkWindow*>(self_);
    if (context != self->m_pDrag || !data) return;
    const int length = gtk_selection_data_get_length(data);
    const auto* bytes = reinterpret_cast<const char*>(gtk_selection_data_get_data(data));
    const GdkAtom target = gtk_selection_data_get_target(data);
    auto slot = std::find_if(self->m_aDragSlots.begin(), self->m_aDragSlots.end(),
                             [target](const tagDragSlot& s) { return s.target == target && !s.done; });
    if (slot == self->m_aDragSlots.end()) return;
    slot->done = true;
    try {
        if (slot->type == CHfcDragFlavor::kTypeFile) {
            if (length > 0 && bytes)
                for (const std::string& path : CHfcUriList::ParseFiles(bytes, size_t(length))) {
                    tagHfcDragRecord record;
                    record.type = CHfcDragFlavor::kTypeFile;
                    record.path = path;
                    slot->records.push_back(std::move(record));
                }
        } else if (length >= 0 && length <= kMaxDragBlock) {
            tagHfcDragRecord record;
            record.type = slot->type;
            if (length > 0 && bytes) record.bytes.assign(bytes, bytes + length);
            slot->records.push_back(std::move(record));
        }
    } catch (...) {
        slot->records.clear();
    }
    if (--self->m_iDragPending > 0) return;
    if (self->m_bDropPending)
        self->DeliverDrop();
    else if (self->m_bMotionPending)
        self->DeliverDragMotion();
}

void CHfcGtkWindow::DeliverDragMotion() {
    m_bMotionPending = false;
    if (!m_pDrag) return;
    GdkDragContext* context = GDK_DRAG_CONTEXT(g_object_ref(m_pDrag));
    const int message = m_bDragEntered ? kHfcDragInWindow : kHfcDragEnterWindow;
    m_bDragEntered = true;
    const int effect =
        m_pListener->OnPlatformDrag(message, DragRecords(), m_iDragX, m_iDragY, DragModifiers());
    GdkDragAction action = ActionOf(effect);
    if (action && !(gdk_drag_context_get_actions(context) & action))
        action = gdk_drag_context_get_suggested_action(context);
    gdk_drag_status(context, action, m_uDragTime);
    g_object_unref(context);
}

void CHfcGtkWindow::OnDragLeave(GtkWidget*, GdkDragContext* context, guint, gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    if (context != self->m_pDrag || self->m_uLeaveSource) return;
    // The toolkit sends the leave before the drop: it is told only if no drop follows.
    self->m_uLeaveSource = g_idle_add(&OnDeferredLeave, self);
}

gboolean CHfcGtkWindow::OnDeferredLeave(gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    self->m_uLeaveSource = 0;
    const bool entered = self->m_bDragEntered;
    self->EndDrag();
    if (entered && !self->m_bDisposed) self->m_pListener->OnPlatformDrag(kHfcDragLeaveWindow, {}, 0, 0, 0);
    return G_SOURCE_REMOVE;
}

gboolean CHfcGtkWindow::OnDragDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                                   gpointer data) {
    auto* self = static_cast<CHfcGtkWindow*>(data);
    self->CancelDeferredLeave();
    if (self->m_bDisposed || !self->m_bDragReceive) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        return TRUE;
    }
    if (context != self->m_pDrag) self->BeginDrag(context, time);
    self->m_iDragX = self->m_mContent.left + x * self->m_iScale;
    self->m_iDragY = self->m_mContent.top + y * self->m_iScale;
    self->m_uDragTime = time;
    if (self->m_aDragSlots.empty()) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        self->EndDrag();
        return TRUE;
    }
    if (!self->DragDataComplete()) {
        self->m_bDropPending = true;
        return TRUE;
    }
    self->DeliverDrop();
    return TRUE;
}

void CHfcGtkWindow::DeliverDrop() {
    m_bDropPending = false;
    if (!m_pDrag) return;
    GdkDragContext* context = GDK_DRAG_CONTEXT(g_object_ref(m_pDrag));
    const guint time = m_uDragTime;
    const std::vector<tagHfcDragRecord> records = DragRecords();
    const int x = m_iDragX, y = m_iDragY;
    EndDrag();
    const int effect = m_pListener->OnPlatformDrop(records, x, y, DragModifiers());
    GdkDragAction action = ActionOf(effect);
    if (action && !(gdk_drag_context_get_actions(context) & action))
        action = gdk_drag_context_get_suggested_action(context);
    gdk_drag_status(context, action, time);
    gtk_drag_finish(context, effect != 0, FALSE, time);
    g_object_unref(context);
}
