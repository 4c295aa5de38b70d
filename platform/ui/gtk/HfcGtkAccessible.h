#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui/HfcAccessible.h"

class CHfcPlatformWindowListener;

// The accessible side of a window's content on GTK 3. The content is a drawing area of its own
// type whose ATK object has one child for each control the window describes (the page tabs of one
// set inside a page tab list of their own), kept in step with what the window shows: the children
// change with the pages (and say so), and each says when its name, value, states or focus
// change. Nothing of it runs until the accessibility asks for the content's children, so a program
// that no assistive technology looks at pays nothing for it. The actions of the accessibility are
// carried out from the main loop, never inside the request: a button's may open a dialog.
class CHfcGtkAccessible {
public:
    CHfcGtkAccessible(GtkWidget* area, CHfcPlatformWindowListener* listener);
    ~CHfcGtkAccessible();
    CHfcGtkAccessible(const CHfcGtkAccessible&) = delete;
    CHfcGtkAccessible& operator=(const CHfcGtkAccessible&) = delete;

    // The drawing area's type, whose accessible object is the content's.
    static GType ContentType();
    // The owner of a content widget's accessible side, or null.
    static CHfcGtkAccessible* Of(GtkWidget* area);

    // What the content shows may have changed: brought up to date at the loop's next pass, once the
    // accessibility has looked at the content.
    void ContentChanged();
    // Brought up to date now.
    void Sync();
    // The content scrolled: the controls that came into view or left it say so.
    void ViewChanged();
    // Whether any of the area (content coordinates) is in view where the content scrolls.
    bool IsInView(const tagHfcRect& area) const;
    bool IsActive() const { return m_bActive; }
    // On: kept in step from now on, as when the accessibility first asks for the children; off:
    // left as it stands, as before that (for the benchmarks that compare the two).
    void SetActive(bool active);
    // The window goes: nothing is reported to it from now on.
    void Detach();

    // For the ATK objects.
    int GetChildCount(AtkObject* parent);
    AtkObject* RefChild(AtkObject* parent, int index);
    int GetIndexInParent(AtkObject* child);
    void GetContentOrigin(int* x, int* y, AtkCoordType type);
    // Queued for the loop; false when the control is gone.
    bool RequestAction(CHfcControl* control, int action);
    bool SetValue(CHfcControl* control, double value);

private:
    // A child's identity across updates: its control, or the layer and group of a tab list.
    using Key = std::pair<const void*, int32_t>;
    struct tagEntry {
        Key key;
        AtkObject* object = nullptr;
        std::vector<AtkObject*> children;  // a tab list's tabs
    };

    static gboolean OnIdleSync(gpointer self);
    static gboolean OnIdleAction(gpointer data);
    AtkObject* ObjectFor(const Key& key, const tagHfcAccessible& node, AtkObject* parent, bool* made);
    void Activate();

    GtkWidget* m_pArea;
    CHfcPlatformWindowListener* m_pListener;
    bool m_bActive = false;
    guint m_uSyncSource = 0;
    std::vector<guint> m_aActionSources;
    std::vector<tagEntry> m_aTop;
    std::map<Key, AtkObject*> m_mObjects;
};
