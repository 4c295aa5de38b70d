#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/HfcAccessible.h"

class CHfcPlatformWindowListener;

// The accessible side of a window's content on GTK 3. The content is a drawing area of its own
// type whose ATK object holds an object for each control the window describes, as the toolkit's
// own widgets would stand: the page tabs of one set inside a page tab list of their own, each page's
// controls inside the tab of the page (a notebook's), and the controls drawn under a caption inside
// a panel named by it. It is kept in step with what the window shows: the children change with the
// pages (and say so), and each object says when its name, value, states or focus change. Nothing
// of it runs until the accessibility asks for the content's children, so a program that no
// assistive technology looks at pays nothing for it. The actions of the accessibility are carried
// out from the main loop, never inside the request: a button's may open a dialog.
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
    // Only what is shown within these areas of the content may have changed (and the focus).
    void ContentChanged(const tagHfcRect* rects, int count);
    // Brought up to date now.
    void Sync();
    // The content scrolled: the controls that came into view or left it say so.
    void ViewChanged();
    // Whether any of the area (content coordinates) is in view where the content scrolls.
    bool IsInView(const tagHfcRect& area) const;
    // The content's pixels per pixel of the toolkit, which the extents are told in.
    void SetScale(int scale) { m_iScale = scale > 0 ? scale : 1; }
    int GetScale() const { return m_iScale; }
    bool IsActive() const { return m_bActive; }
    // On: kept in step from now on, as when the accessibility first asks for the children; off:
    // left as it stands, as before that (for the benchmarks that compare the two).
    void SetActive(bool active);
    // The window goes: nothing is reported to it from now on.
    void Detach();
    // The content took the keyboard's focus; the toolkit says so next, of the focused control.
    void OnKeyFocusIn();
    bool HasKeyFocus() const;

    // What an update tells the accessibility: what changed of a control, and its focus.
    static constexpr int kTellNothing = 0, kTellChanges = 1, kTellFocus = 2;

    // For the ATK objects.
    int GetChildCount(AtkObject* parent);
    AtkObject* RefChild(AtkObject* parent, int index);
    int GetIndexInParent(AtkObject* child);
    void GetContentOrigin(int* x, int* y, AtkCoordType type);
    // A tab list's or a panel's place in the content: round all it holds.
    tagHfcRect GroupRect(AtkObject* group) const;
    // Whether the object stands in the tree now (an object of a page not shown does not).
    bool InTree(AtkObject* object) const;
    // The objects in the tree now labelled by the caption of the serial.
    std::vector<AtkObject*> LabelledBy(uint64_t serial) const;
    // The object of a control in the tree now, by its serial; null for none.
    AtkObject* ShownObject(uint64_t serial) const;
    // Queued for the loop; false when the control is gone.
    bool RequestAction(CHfcControl* control, int action);
    bool SetValue(CHfcControl* control, double value);

private:
    // An object's identity across updates: its control's serial; a tab list's, its first tab's and
    // the tabs' group; a panel's, its first member's and its group's number negated. Serials are
    // never reused, so an object gone stays gone.
    using Key = std::pair<uint64_t, int32_t>;
    // An object in the tree and those it holds (a tab list's tabs, a tab's page, a panel's group).
    struct tagEntry {
        Key key;
        AtkObject* object = nullptr;
        std::vector<tagEntry> children;
    };
    // An object the tree is to hold: its kind (Zq7Control's), the node it shows (a tab list's or a
    // panel's first member's) and those it holds, by their places in the same list; the first of
    // the list is the content.
    struct tagWanted {
        Key key;
        int node;
        int kind;
        std::vector<size_t> children;
    };
    // Where an object stands in the tree now.
    struct tagPlace {
        const tagEntry* entry;
        int index;
    };
    // A children-changed to tell once the tree stands as the window says.
    struct tagChildChange {
        AtkObject* parent;
        bool added;
        int index;
        AtkObject* child;  // held until told
    };

    // The steps of an update.
    static std::vector<tagWanted> WantedOf(const std::vector<tagHfcAccessible>& nodes);
    void Build(tagEntry* entry, const tagEntry* was, const std::vector<tagHfcAccessible>& nodes,
               const std::vector<tagWanted>& wanted, size_t at, std::vector<tagChildChange>* changes,
               std::vector<AtkObject*>* made);
    void NotePlaces(const tagEntry& entry);
    void Tell(const std::vector<tagChildChange>& changes, const std::vector<AtkObject*>& made);
    void FollowFocus();
    bool SyncArea();
    void NoteShown();
    int Telling() const;
    tagHfcRect RectOf(AtkObject* object) const;

    static gboolean OnIdleSync(gpointer self);
    static gboolean OnIdleAction(gpointer data);
    AtkObject* ObjectFor(const Key& key, const tagHfcAccessible& node, int kind, AtkObject* parent,
                         bool* made);
    void Activate();

    GtkWidget* m_pArea;
    CHfcPlatformWindowListener* m_pListener;
    int m_iScale = 1;
    bool m_bActive = false;
    // The content's focus is being taken: the toolkit says whose it is.
    bool m_bFocusSaidByToolkit = false;
    guint m_uSyncSource = 0;
    std::vector<guint> m_aActionSources;
    // The tree: the content's entry (its object the content's) and each object's place in it.
    tagEntry m_mRoot;
    std::unordered_map<AtkObject*, tagPlace> m_mPlaces;
    std::map<Key, AtkObject*> m_mObjects;
    // The controls' objects in the tree now, by serial; and the area of the content changed since
    // the last update, unless the whole may have (m_bAllChanged).
    std::map<uint64_t, AtkObject*> m_mShown;
    tagHfcRect m_mChanged{0, 0, 0, 0};
    bool m_bAllChanged = true;
};
