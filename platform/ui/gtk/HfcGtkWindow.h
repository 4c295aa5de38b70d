#pragma once

#include <gtk/gtk.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcWindowBackend.h"

class CHfcGtkAccessible;
class CHfcGtkWindowBackend;

// One system window on GTK 3: a GtkWindow holding, in a vertical box, the menu bar given to it
// (when any) above a GtkDrawingArea of the content's size in a scrolled window. A resizable window
// can be made smaller than the content, which then scrolls inside it, and no larger than the
// content; the first time it is shown it is shrunk onto the work area of its monitor, frame and
// all. Others keep the content's size. A wheel the content leaves unused scrolls it. All drawing is the
// program's: the window composes its frame straight into this window's surface (GetSurface), which
// cairo paints as it stands where the presented pixels are opaque (straight and premultiplied alpha
// agree there); where the window system shares memory with the program, the opaque pixels are
// copied as they are presented into a picture in that memory, which is painted in place of the
// surface. Rectangles with translucent pixels are converted into a premultiplied picture painted
// over it. The content is the device's pixels: on a display of scale 2 the owner draws it at twice
// the page's pixels, and it is painted one to one there (only beyond the largest drawn scale does
// the toolkit stretch the rest). Its points are told from the content's screen origin in the
// toolkit's pixels, then in the content's own. Present asks for just the presented rectangles to be
// drawn (and, where the toolkit stretches the content, the device pixels around them that they are
// sampled into); the draw handler paints within what GTK asks for. Mouse, key, focus and drag events
// of the drawing area are turned into the system's values and reported to the owner. Main thread
// only.
class CHfcGtkWindow : public CHfcPlatformWindow {
public:
    CHfcGtkWindow(CHfcGtkWindowBackend* backend, CHfcPlatformWindowListener* listener);
    ~CHfcGtkWindow() override;

    // Makes the widgets; false when GTK refuses.
    bool Create(const tagHfcWindowParam& param);

    void Show() override;
    void Hide() override;
    bool IsVisible() const override;
    void Activate() override;
    bool IsActive() const override;
    bool Collapse() override;
    bool Expand() override;
    bool IsCollapsed() const override { return m_bCollapsed; }
    bool SetContentSize(int width, int height) override;
    void RevealArea(const tagHfcRect& area) override;
    // The window resized to the content and its menu bar, then brought into the work area.
    void TakeContentSize() override;
    tagHfcRect GetContentRect() const override { return m_mContent; }
    void SetTitle(const char* title) override;
    void SetIcon(const std::vector<const CHfcBmp*>& pictures) override;
    void SetModified(bool modified) override { m_bModified = modified; }
    bool IsModified() const override { return m_bModified; }
    void Present(const CHfcBmp& frame, const tagHfcRect* rects, const uint8_t* opaque, int count) override;
    CHfcBmp* GetSurface() override { return m_bDisposed || !m_pDirect ? nullptr : &m_mSurface; }
    void GrabKeyFocus() override;
    void SetDragReceive(bool enable) override;
    void* GetToolkitWindow() override { return m_pWindow; }
    void Dispose() override;

    bool IsDisposed() const { return m_bDisposed; }
    GtkWidget* GetDrawingArea() const { return m_pArea; }
    GtkScrolledWindow* GetScroller() const { return m_pScroll ? GTK_SCROLLED_WINDOW(m_pScroll) : nullptr; }
    // The part of the content in view (content coordinates).
    tagHfcRect GetViewRect() const;
    CHfcGtkAccessible* GetAccessible() const { return m_pAccessible; }
    // Whether what is shown is painted from memory the window system shares (for tests).
    bool IsSharingPicture() const { return m_pShared != nullptr; }
    // How many presented areas were looked at for translucent pixels (for tests).
    int64_t GetOpacityScans() const { return m_iOpacityScans; }
    // The X window of the toplevel, for tests that drive it from outside (0 when not realized).
    unsigned long GetXid() const;
    void ApplyCursor(GdkCursor* cursor);
    // Copies the area (left, top) to (right, bottom) of a bitmap, cut to both, into a cairo
    // picture at the same place, with its alpha premultiplied as cairo paints it.
    static void CopyPremultiplied(const CHfcBmp& bitmap, tagHfcRect area, cairo_surface_t* picture);
    // Paints the content as the draw handler does, at (0, 0) of cr.
    void PaintContent(cairo_t* cr);
    // The content's area (of width by height) drawn again when a rectangle of it has changed, at
    // the toolkit's scale: every device pixel the rectangle's pixels are painted into.
    static tagHfcRect DrawnAreaOf(const tagHfcRect& changed, int scale, int width, int height);
    // The content's pixels per pixel of the toolkit: the window's scale, up to the largest display
    // scale the pictures are drawn for (beyond it the toolkit stretches the rest).
    int GetScale() const { return m_iScale; }
    // The area of the content's pixels in the toolkit's pixels, every one they touch; and a point
    // of the toolkit's in the content's pixels.
    tagHfcRect ToToolkit(const tagHfcRect& area) const;
    int FromToolkit(double v) const { return int(std::floor(v * m_iScale)); }
    // A point of the system's screen (as the content's points are reported: its origin, then the
    // content's pixels) in a toplevel's own coordinates; false when the toplevel is none of ours.
    static bool ToToplevel(GtkWidget* toplevel, int x, int y, int* outX, int* outY);
    // The toolkit's screen point in the system's: its offset from the content's origin in pixels.
    tagHfcPoint FromToolkitScreen(int x, int y) const;
    // A point of the drawing area's, as its events and a query of the pointer over it give it, in
    // the system's: the content's origin, then the device pixel the point lies in.
    tagHfcPoint FromToolkitArea(double x, double y) const {
        return {m_mContent.left + FromToolkit(x), m_mContent.top + FromToolkit(y)};
    }

private:
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);
    static void OnActiveChanged(GObject*, GParamSpec*, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean OnMap(GtkWidget*, GdkEvent*, gpointer self);
    static void OnAreaAllocated(GtkWidget* area, GdkRectangle*, gpointer self);
    static void OnAreaMapped(GtkWidget*, gpointer self);
    static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self);
    static gboolean OnGrabBroken(GtkWidget*, GdkEventGrabBroken*, gpointer self);
    static gboolean OnDragMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                                 gpointer self);
    static void OnDragLeave(GtkWidget*, GdkDragContext* context, guint time, gpointer self);
    static gboolean OnDragDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                               gpointer self);
    static void OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint x, gint y,
                                   GtkSelectionData* data, guint info, guint time, gpointer self);
    static gboolean OnDeferredLeave(gpointer self);
    // The tooltip of the control under the pointer, as the window describes it.
    static gboolean OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                                   gpointer self);
    // The Menu key and Shift+F10, that the content left to the toolkit.
    static gboolean OnPopupMenu(GtkWidget*, gpointer self);
    // The content scrolled: its place on the screen and what of it is in view changed.
    static void OnScrolled(GtkAdjustment*, gpointer self);
    // The window went to a display of another scale.
    static void OnScaleFactor(GObject*, GParamSpec*, gpointer self);
    // The window's scale as the toolkit has it now, held to the drawn scales.
    int ToolkitScale() const;
    // The drawing area's size asked for, and the size limits, for the content at the scale.
    void RequestAreaSize();

    // The window no larger than its content (and the menu bar above it).
    void LimitSize();
    // Shrinks and moves the window onto the work area of its monitor, frame and all, once it stands,
    // at the size asked for (which the window manager may not have made yet).
    void FitWorkArea(int width, int height);
    void DisconnectScroll();

    // The surface, its cairo form and the premultiplied picture, of a new size; false, and the old
    // ones kept, when the picture cannot be made (without the surface the picture alone is shown).
    bool MakePictures(int width, int height);
    // Shows the area of the frame from the surface or through the picture; before the window's
    // first paint the area of the surface is only noted, to be sorted when it is painted.
    void ShowArea(const CHfcBmp& frame, tagHfcRect area, bool opaque);
    // Sorts an area inside the frame: opaque surface pixels are painted as they stand, the others
    // through the premultiplied picture. An area known opaque is not looked at.
    void SortArea(const CHfcBmp& frame, const tagHfcRect& area, bool opaque);
    // The shared picture, made with the whole surface copied into it the first time it is asked
    // for once the window stands; null where the window system offers none.
    cairo_surface_t* SharedPicture();
    void DropSharedPicture();
    // The content's screen origin, asked of the window system (after a move or a map).
    void UpdateContentOrigin();
    // Answers whether the content took the event.
    bool ReportMouse(tagHfcMouseEvent event);
    // The drag in progress over the window: what it brings, fetched once.
    void BeginDrag(GdkDragContext* context, guint time);
    void EndDrag();
    bool DragDataComplete() const { return m_iDragPending == 0; }
    void DeliverDragMotion();
    void DeliverDrop();
    void CancelDeferredLeave();
    int DragModifiers() const;

    CHfcGtkWindowBackend* m_pBackend;
    CHfcPlatformWindowListener* m_pListener;
    GtkWidget* m_pWindow = nullptr;
    GtkWidget* m_pBox = nullptr;
    GtkWidget* m_pArea = nullptr;
    GtkWidget* m_pScroll = nullptr;
    GtkWidget* m_pMenuBar = nullptr;  // the menu bar's, packed here while the window stands
    CHfcGtkAccessible* m_pAccessible = nullptr;
    // What the content shows: the surface (the window's frame) through m_pDirect, except in
    // m_pConverted, where the premultiplied m_pPicture of translucent pixels lies over it.
    // m_pUnsorted holds what was presented before the first paint and is not sorted yet.
    CHfcBmp m_mSurface;
    cairo_surface_t* m_pDirect = nullptr;
    // The surface's opaque pixels in memory the window system reads in place, painted instead of
    // the surface, which cairo uploads at each paint (through memory of both sides that a first
    // large update takes new). None where the system offers none.
    cairo_surface_t* m_pShared = nullptr;
    bool m_bNoShared = false;
    cairo_surface_t* m_pPicture = nullptr;
    cairo_region_t* m_pConverted = nullptr;
    cairo_region_t* m_pUnsorted = nullptr;
    int64_t m_iOpacityScans = 0;
    // The content's screen origin (the toolkit's) and its size in its own pixels.
    tagHfcRect m_mContent{0, 0, 0, 0};
    int m_iScale = 1;
    tagHfcPoint m_mOuter{0, 0};
    bool m_bCollapsed = false;
    bool m_bModified = false;
    bool m_bDisposed = false;
    bool m_bPainted = false;
    bool m_bInDraw = false;
    bool m_bDragReceive = false;
    bool m_bResizable = false;
    bool m_bFitted = false;
    // Whether the content took the last wheel step reported to it (a part of a step goes where
    // the last whole one went).
    bool m_bWheelTaken = false;
    std::set<uint16_t> m_aKeysDown;
    double m_dScrollX = 0.0;
    double m_dScrollY = 0.0;

    // One kind of data a drag brings, as it arrives.
    struct tagDragSlot {
        GdkAtom target;
        uint32_t type;
        bool done;
        std::vector<tagHfcDragRecord> records;
    };
    // The records of every slot in order, each the next item.
    std::vector<tagHfcDragRecord> DragRecords() const;

    GdkDragContext* m_pDrag = nullptr;
    std::vector<tagDragSlot> m_aDragSlots;
    int m_iDragPending = 0;
    bool m_bDragEntered = false;
    bool m_bDropPending = false;
    bool m_bMotionPending = false;
    int m_iDragX = 0;
    int m_iDragY = 0;
    guint m_uDragTime = 0;
    guint m_uLeaveSource = 0;
};
