#pragma once

#include <gtk/gtk.h>

#include <vector>

// The objects of the controls in a content's accessible tree, in reading order: those a tab
// holds with its page, a panel with its group, without the tab lists and panels themselves. The
// tree holds them (no reference is taken).
inline void AccessibleControlsUnder(AtkObject* parent, std::vector<AtkObject*>* out) {
    for (int i = 0; i < atk_object_get_n_accessible_children(parent); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(parent, i);
        if (!child) continue;
        const AtkRole role = atk_object_get_role(child);
        if (role != ATK_ROLE_PAGE_TAB_LIST && role != ATK_ROLE_PANEL) out->push_back(child);
        AccessibleControlsUnder(child, out);
        g_object_unref(child);
    }
}

inline std::vector<AtkObject*> AccessibleControls(AtkObject* content) {
    std::vector<AtkObject*> controls;
    AccessibleControlsUnder(content, &controls);
    return controls;
}
