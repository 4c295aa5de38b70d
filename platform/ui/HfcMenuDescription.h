#pragma once

#include <memory>
#include <vector>

#include "platform/ui/HfcMenu.h"

// Reads a menu bar or a menu from the program's interface description (GtkBuilder XML) without a
// toolkit. Each item carries its command in its "activate" signal handler ("command:'open'"), its
// shortcut as an <accelerator>, its label, "use-underline", "sensitive" and "active" properties;
// a submenu is the <child type="submenu"> (or the "submenu" property) of its item. The program
// builds its menus' widgets from this, on every backend alike.
class CHfcMenuDescription {
public:
    // Reads the top-level object `name` (a GtkMenuBar or GtkMenu) of the file. On success the
    // menus are in *menus, the named one first, its submenus after it (they own nothing; keep the
    // vector as long as the first menu is used). False when the file is missing or not well formed,
    // when no such object exists, or when an item names a command or a shortcut it cannot give.
    static bool Load(const char* path, const char* name, std::vector<std::unique_ptr<CHfcMenu>>* menus);

    // The system's modifier bits of a GtkBuilder modifier list ("GDK_CONTROL_MASK |
    // GDK_SHIFT_MASK"): shift 1, control (the command key) 2, Alt 4, Super 8. False for a name it
    // does not know.
    static bool ParseModifiers(const char* text, int* modifiers);
};
