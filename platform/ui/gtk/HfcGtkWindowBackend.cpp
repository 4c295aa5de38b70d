#include "platform/ui/gtk/HfcGtkWindowBackend.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcClipboardTypeRegistry.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/gtk/HfcGtkMainThread.h"
#include "platform/ui/gtk/HfcGtkWindow.h"

namespace {

// The theme's names of the system's cursors 0 to 17.
const char* const kCursorNames[18] = {
    "default", "copy",    "alias",    "context-menu", "text",     "crosshair",
    "cell",    "wait",    "grabbing", "grab",         "pointer",  "pointer",
    "pointer", "pointer", "progress", "w-resize",     "e-resize", "ew-resize",
};

// The monitor's work area; false when it has none.
bool WorkAreaOf(GdkMonitor* monitor, tagHfcRect* rect) {
    if (!monitor) return false;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    if (area.width <= 0 || area.height <= 0) return false;
    *rect = {area.x, area.y, area.x + area.width, area.y + area.height};
    return true;
}

// The Xft/DPI of the settings manager of the display's screen; 0 without a manager or the setting.
double SettingsFontResolution(GdkDisplay* display) {
    Display* x = gdk_x11_display_get_xdisplay(display);
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(x));
    const Window owner = XGetSelectionOwner(x, XInternAtom(x, selection.c_str(), False));
    if (owner == None) return 0;
    const Atom settings = XInternAtom(x, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // The manager may go between the two questions: its window is then no error of the program's.
    gdk_x11_display_error_trap_push(display);
    const int status = XGetWindowProperty(x, owner, settings, 0, 64 * 1024, False, settings, &type, &format,
                                          &items, &left, &data);
    gdk_x11_display_error_trap_pop_ignored(display);
    double dpi = 0;
    if (status == Success && data && type == settings && format == 8)
        dpi = CHfcGtkWindowBackend::FontResolutionOfSettings(data, items);
    if (data) XFree(data);
    return dpi;
}

}  // namespace

// What a drag the program started needs while it runs.
struct CHfcGtkWindowBackend::tagDrag {
    CHfcDragFlavor* flavor;
    std::vector<uint32_t> types;  // by target info
    CHfcModalRun run;
    GdkDragAction action = GdkDragAction(0);
    bool failed = false;
};

CHfcGtkWindowBackend::~CHfcGtkWindowBackend() {
    if (m_uFreeSource) g_source_remove(m_uFreeSource);
    for (CHfcGtkWindow* window : m_aDisposed) delete window;
    // Windows still standing belong to owners being torn down: they go without reaching them.
    const std::vector<CHfcGtkWindow*> windows = m_aWindows;
    m_aWindows.clear();
    for (CHfcGtkWindow* window : windows) delete window;
    for (GdkCursor*& cursor : m_apCursors)
        if (cursor) g_object_unref(cursor);
}

bool CHfcGtkWindowBackend::Create() {
    return HfcGtkInit();
}

CHfcPlatformWindow* CHfcGtkWindowBackend::CreatePlatformWindow(const tagHfcWindowParam& param,
                                                               CHfcPlatformWindowListener* listener) {
    if (!listener || !HfcGtkIsMainThread() || param.width <= 0 || param.height <= 0) return nullptr;
    auto* window = new (std::nothrow) CHfcGtkWindow(this, listener);
    if (!window) return nullptr;
    try {
        m_aWindows.push_back(window);
    } catch (...) {
        delete window;
        return nullptr;
    }
    if (!window->Create(param)) {
        m_aWindows.pop_back();
        delete window;
        return nullptr;
    }
    if (m_iCursor && m_apCursors[m_iCursor]) window->ApplyCursor(m_apCursors[m_iCursor]);
    return window;
}

void CHfcGtkWindowBackend::Forget(CHfcGtkWindow* window) {
    m_aWindows.erase(std::remove(m_aWindows.begin(), m_aWindows.end(), window), m_aWindows.end());
    if (m_pEventWindow == window) m_pEventWindow = nullptr;
    // A drag from a window that goes ends with it.
    if (m_pDrag && m_pDragSource == window) {
        m_pDrag->failed = true;
        if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndModal(m_pDrag->run);
    }
    try {
        m_aDisposed.push_back(window);
    } catch (...) {
        return;  // kept for good rather than freed under its caller
    }
    if (!m_uFreeSource) m_uFreeSource = g_idle_add(&OnFreeDisposed, this);
}

gboolean CHfcGtkWindowBackend::OnFreeDisposed(gpointer data) {
    auto* self = static_cast<CHfcGtkWindowBackend*>(data);
    self->m_uFreeSource = 0;
    const std::vector<CHfcGtkWindow*> disposed = std::move(self->m_aDisposed);
    self->m_aDisposed.clear();
    for (CHfcGtkWindow* window : disposed) delete window;
    return G_SOURCE_REMOVE;
}

void CHfcGtkWindowBackend::BeginEvent(CHfcGtkWindow* window) {
    m_pEventWindow = window;
}

void CHfcGtkWindowBackend::EndEvent(CHfcGtkWindow* window) {
    if (m_pEventWindow == window) m_pEventWindow = nullptr;
}

bool CHfcGtkWindowBackend::GetPointerPosition(tagHfcPoint* point) {
    if (!point || !HfcGtkIsMainThread()) return false;
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return false;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    *point = {x, y};
    CHfcGtkWindow* over = m_pEventWindow;
    if (!over) {
        GdkWindow* under = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
        GdkWindow* top = under ? gdk_window_get_toplevel(under) : nullptr;
        for (CHfcGtkWindow* window : m_aWindows) {
            GtkWidget* widget = static_cast<GtkWidget*>(window->GetToolkitWindow());
            if (top && widget && gtk_widget_get_window(widget) == top) over = window;
        }
    }
    if (!over || over->IsDisposed()) return true;
    // Asked of the drawing area, the place comes as exactly as its events give it (the screen's
    // whole pixels of the toolkit would lose the odd device pixel at scale 2), and by their rule.
    GdkWindow* area = over->GetDrawingArea() ? gtk_widget_get_window(over->GetDrawingArea()) : nullptr;
    if (area) {
        double ax = 0, ay = 0;
        gdk_window_get_device_position_double(area, pointer, &ax, &ay, nullptr);
        *point = over->FromToolkitArea(ax, ay);
    } else {
        *point = over->FromToolkitScreen(x, y);
    }
    return true;
}

int CHfcGtkWindowBackend::GetWindowScale() {
    if (!HfcGtkIsMainThread()) return 1;
    for (CHfcGtkWindow* window : m_aWindows)
        if (GtkWidget* widget = static_cast<GtkWidget*>(window->GetToolkitWindow());
            widget && !window->IsDisposed())
            return std::max(gtk_widget_get_scale_factor(widget), 1);
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return 1;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    return monitor ? std::max(gdk_monitor_get_scale_factor(monitor), 1) : 1;
}

double CHfcGtkWindowBackend::FontResolutionOf(const char* resources) {
    if (!resources) return 0;
    // Lines of "name: value"; the last Xft.dpi counts, as the resource manager takes it.
    double dpi = 0;
    for (const char* line = resources; *line;) {
        const char* end = std::strchr(line, '\n');
        const size_t length = end ? size_t(end - line) : std::strlen(line);
        static constexpr char kName[] = "Xft.dpi:";
        if (length > sizeof kName - 1 && std::strncmp(line, kName, sizeof kName - 1) == 0) {
            const std::string value(line + sizeof kName - 1, length - (sizeof kName - 1));
            char* rest = nullptr;
            const double read = std::strtod(value.c_str(), &rest);
            dpi = rest != value.c_str() && read >= 24 && read <= 1200 ? read : 0;
        }
        line += length;
        if (*line) ++line;
    }
    return dpi;
}

double CHfcGtkWindowBackend::FontResolutionOfSettings(const unsigned char* block, size_t size) {
    // A byte order, a serial and the count, then each setting: its type, its name (padded to four
    // bytes), its serial and its value; an integer is four bytes, a string its length and itself
    // (padded), a colour four halves. Xft/DPI is an integer of 1024ths.
    if (!block || size < 12 || block[0] > 1) return 0;
    const bool big = block[0] == 1;
    const auto read = [&](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= uint32_t(block[at + i]) << (8 * (big ? bytes - 1 - i : i));
        return value;
    };
    const auto padded = [](size_t n) { return (n + 3) / 4 * 4; };
    static constexpr char kName[] = "Xft/DPI";
    uint32_t count = read(8, 4);
    double dpi = 0;
    for (size_t at = 12; count > 0; --count) {
        if (size - at < 4) return 0;
        const unsigned type = block[at];
        const size_t nameLength = read(at + 2, 2), name = at + 4;
        if (size - name < padded(nameLength) + 4) return 0;
        at = name + padded(nameLength) + 4;
        size_t valueLength = 0;
        if (type == 0) {
            valueLength = 4;
        } else if (type == 1) {
            if (size - at < 4) return 0;
            const size_t length = read(at, 4);
            if (length > size) return 0;
            valueLength = 4 + padded(length);
        } else if (type == 2) {
            valueLength = 8;
        } else {
            return 0;
        }
        if (size - at < valueLength) return 0;
        if (type == 0 && nameLength == sizeof kName - 1 &&
            std::memcmp(block + name, kName, sizeof kName - 1) == 0) {
            const double value = int32_t(read(at, 4)) / 1024.0;
            dpi = value >= 24 && value <= 1200 ? value : 0;
        }
        at += valueLength;
    }
    return dpi;
}

double CHfcGtkWindowBackend::GetFontResolution() {
    if (!HfcGtkIsMainThread()) return 0;
    // The toolkit gives its own setting over by the window scale where it scales the display itself:
    // the desktop's resource says the text size as it was set.
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display))
        if (const double dpi =
                FontResolutionOf(XResourceManagerString(gdk_x11_display_get_xdisplay(display)));
            dpi > 0)
            return dpi;
    // A settings manager's own Xft/DPI: the toolkit's answer is the same 96 for a desktop that set
    // 96 as for one that set nothing, and with the scale fixed beside the manager, half the text
    // size at scale 2 is a setting like any other.
    if (display && GDK_IS_X11_DISPLAY(display))
        if (const double dpi = SettingsFontResolution(display); dpi > 0) return dpi;
    // The toolkit answers 96 dpi where nothing sets it: that is no text size of the desktop's (and
    // at scale 2 would read as half).
    constexpr int kUnset = 96 * 1024;
    int setting = -1;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-xft-dpi", &setting, nullptr);
    return setting > 0 && setting != kUnset ? setting / 1024.0 : 0;
}

bool CHfcGtkWindowBackend::GetDesktopRect(tagHfcRect* rect) {
    if (!rect || !HfcGtkIsMainThread()) return false;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return false;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    return WorkAreaOf(monitor, rect);
}

bool CHfcGtkWindowBackend::GetWorkAreaAt(const tagHfcPoint& point, tagHfcRect* rect) {
    if (!rect || !HfcGtkIsMainThread()) return false;
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_monitor_at_point(display, point.x, point.y) : nullptr;
    return monitor ? WorkAreaOf(monitor, rect) : GetDesktopRect(rect);
}

int CHfcGtkWindowBackend::GetMenuBarHeight(CHfcMenuBar* menuBar) {
    if (!menuBar || !HfcGtkIsMainThread()) return 0;
    auto* widget = static_cast<GtkWidget*>(HfcGetMenuBarWidget(menuBar));
    if (!widget || !GTK_IS_WIDGET(widget)) return 0;
    int natural = 0;
    gtk_widget_get_preferred_height(widget, nullptr, &natural);
    return natural > 0 ? natural : 0;
}

void CHfcGtkWindowBackend::SetCursor(int id) {
    if (id < 0 || id >= 18 || !HfcGtkIsMainThread()) return;
    m_iCursor = id;
    GdkDisplay* display = gdk_display_get_default();
    if (!m_apCursors[id] && display) {
        m_apCursors[id] = gdk_cursor_new_from_name(display, kCursorNames[id]);
        // A theme without the name: the arrow.
        if (!m_apCursors[id]) m_apCursors[id] = gdk_cursor_new_from_name(display, "default");
    }
    for (CHfcGtkWindow* window : m_aWindows) window->ApplyCursor(id == 0 ? nullptr : m_apCursors[id]);
}

void CHfcGtkWindowBackend::GetDoubleClickSettings(uint32_t* intervalMs, int* distance) {
    int time = 400, pixels = 5;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-double-click-time", &time, "gtk-double-click-distance", &pixels, nullptr);
    if (intervalMs) *intervalMs = uint32_t(std::max(time, 1));
    if (distance) *distance = std::max(pixels, 0);
}

// --- the drags the program starts ---

void CHfcGtkWindowBackend::OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info,
                                         guint, gpointer user) {
    auto* drag = static_cast<tagDrag*>(user);
    if (info >= drag->types.size()) return;
    const uint32_t type = drag->types[info];
    const CHfcDragFlavor& flavor = *drag->flavor;
    if (type == CHfcDragFlavor::kTypeFile) {
        std::string list;
        for (int i = 0; i < flavor.GetCount(); ++i) {
            const CHfcDragFlavor::tagFlavorData* record = flavor.GetRecord(i);
            if (record->type != CHfcDragFlavor::kTypeFile) continue;
            gchar* uri = g_filename_to_uri(record->path.c_str(), nullptr, nullptr);
            if (uri) list += std::string(uri) + "\r\n";
            g_free(uri);
        }
        gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                               reinterpret_cast<const guchar*>(list.data()), int(list.size()));
        return;
    }
    // The first record of the type: a drag carries one block per type.
    for (int i = 0; i < flavor.GetCount(); ++i) {
        const CHfcDragFlavor::tagFlavorData* record = flavor.GetRecord(i);
        if (record->type != type) continue;
        gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                               static_cast<const guchar*>(record->data), record->size);
        return;
    }
}

void CHfcGtkWindowBackend::OnDragEnd(GtkWidget*, GdkDragContext* context, gpointer user) {
    auto* drag = static_cast<tagDrag*>(user);
    if (!drag->failed) drag->action = gdk_drag_context_get_selected_action(context);
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndModal(drag->run);
}

gboolean CHfcGtkWindowBackend::OnDragFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer user) {
    static_cast<tagDrag*>(user)->failed = true;
    // No animation back to the start: the drag simply ends.
    return TRUE;
}

tagHfcPoint CHfcGtkWindowBackend::DragIconHotSpot(const tagHfcScale& image, int windowScale, int xOffset,
                                                  int yOffset) {
    const int scale = std::max(windowScale, 1);
    const auto toToolkit = [scale](int device) {
        return (device >= 0 ? device : device - scale + 1) / scale * scale;
    };
    return {toToolkit(image.Edge(-xOffset)), toToolkit(image.Edge(-yOffset))};
}

int CHfcGtkWindowBackend::TrackDrag(CHfcDragFlavor& flavor, int xOffset, int yOffset) {
    CHfcEventLoop* loop = HfcGetEventLoop();
    CHfcGtkWindow* source = m_pEventWindow;
    if (!loop || !source || !HfcGtkIsMainThread() || !source->GetDrawingArea()) return 0;
    GtkWidget* area = source->GetDrawingArea();
    tagDrag drag;
    drag.flavor = &flavor;
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    for (int i = 0; i < flavor.GetCount(); ++i) {
        const uint32_t type = flavor.GetType(i);
        if (std::find(drag.types.begin(), drag.types.end(), type) != drag.types.end()) continue;
        if (type == CHfcDragFlavor::kTypeFile) {
            gtk_target_list_add(targets, gdk_atom_intern_static_string("text/uri-list"), 0,
                                guint(drag.types.size()));
        } else {
            const std::string name = CHfcClipboardTypeRegistry::GetName(type);
            if (name.empty()) continue;
            // The program's own types are for the program only.
            gtk_target_list_add(targets, gdk_atom_intern(name.c_str(), FALSE), GTK_TARGET_SAME_APP,
                                guint(drag.types.size()));
        }
        drag.types.push_back(type);
    }
    if (drag.types.empty()) {
        gtk_target_list_unref(targets);
        return 0;
    }
    // Held for the drag: the window may be disposed of before the drag ends.
    g_object_ref(area);
    m_pDrag = &drag;
    m_pDragSource = source;
    const gulong get = g_signal_connect(area, "drag-data-get", G_CALLBACK(OnDragDataGet), &drag);
    const gulong end = g_signal_connect(area, "drag-end", G_CALLBACK(OnDragEnd), &drag);
    const gulong failed = g_signal_connect(area, "drag-failed", G_CALLBACK(OnDragFailed), &drag);
    GdkEvent* event = gtk_get_current_event();
    GdkDragContext* context = gtk_drag_begin_with_coordinates(
        area, targets, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK), 1, event, -1, -1);
    if (event) gdk_event_free(event);
    gtk_target_list_unref(targets);
    if (context) {
        // The picture under the pointer: the flavor's image, its corner at the offset from it.
        CHfcOffscreenContext* image = flavor.GetDragImage();
        CHfcBmp* bitmap = image ? image->GetBitmap() : nullptr;
        if (bitmap && bitmap->GetDeviceWidth() > 0) {
            cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap->GetDeviceWidth(),
                                                               bitmap->GetDeviceHeight());
            if (cairo_surface_status(icon) == CAIRO_STATUS_SUCCESS) {
                CHfcGtkWindow::CopyPremultiplied(
                    *bitmap, {0, 0, bitmap->GetDeviceWidth(), bitmap->GetDeviceHeight()}, icon);
                // The image's pixels are the window's: the toolkit shows them at the window's scale,
                // and takes the pointer's place in them from the offset in device pixels.
                const int scale = source->GetScale();
                const tagHfcPoint hot = DragIconHotSpot(bitmap->GetScale(), scale, xOffset, yOffset);
                cairo_surface_set_device_scale(icon, scale, scale);
                cairo_surface_set_device_offset(icon, -hot.x, -hot.y);
                gtk_drag_set_icon_surface(context, icon);
            }
            cairo_surface_destroy(icon);
        }
        // Until the drop or the cancel; the program's timers and posted events go on meanwhile.
        loop->RunModal(drag.run);
    }
    m_pDrag = nullptr;
    m_pDragSource = nullptr;
    for (gulong handler : {get, end, failed})
        if (g_signal_handler_is_connected(area, handler)) g_signal_handler_disconnect(area, handler);
    g_object_unref(area);
    if (!context || drag.failed) return 0;
    if (drag.action & GDK_ACTION_COPY) return 2;
    if (drag.action & GDK_ACTION_MOVE) return 1;
    if (drag.action & GDK_ACTION_LINK) return 3;
    return 0;
}
