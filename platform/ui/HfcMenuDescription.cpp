/*
 * Reads one named menu tree from an XML interface description and builds CHfcMenu objects from it.
 * GLib's markup parser calls StartElement, Text and EndElement, which share one tagParseState: a
 * stack of open objects tells where the parser is, and the menus found gather in a flat list of
 * nodes that refer to each other by index. Only after the whole file has been parsed does Load
 * make the real menus and link them, so a failed parse hands out nothing.
 */
#include "platform/ui/HfcMenuDescription.h"

#include <glib.h>

#include <cstring>
#include <string>

#include "platform/ui/HfcDialogDescription.h"

namespace {

// An item as read so far. Its submenu is an index, since pointers to nodes would break when the
// list of menus grows.
struct tagItemNode {
    tagHfcMenuItem item;
    int submenu = -1;  // index of its menu node, or -1
};

struct tagMenuNode {
    std::vector<tagItemNode> items;
};

// One open <object>: a menu, an item of the menu below it, or something else.
struct tagOpenObject {
    int menu = -1;  // the menu node this object is
    int item = -1;  // with `owner`: the item this object is
    int owner = -1;
};

// What the parser callbacks share during one Load. Node 0 of `menus` is the named object; submenus
// follow in the order in which their tags open.
struct tagParseState {
    // Borrowed from the caller of Load, needed for as long as the parse runs.
    const char* name;
    std::vector<tagMenuNode> menus;
    std::vector<tagOpenObject> objects;
    bool inside = false;  // within the named top-level object
    bool found = false;
    // The property being read; empty outside of one, which makes Text ignore what it gets.
    std::string property;
    bool submenuChild = false;  // the next object is a <child type="submenu">
    bool submenuProperty = false;
};

bool IsMenuClass(const char* cls) {
    return cls && (!std::strcmp(cls, "GtkMenuBar") || !std::strcmp(cls, "GtkMenu"));
}

bool IsItemClass(const char* cls) {
    static const char* const kItems[] = {"GtkMenuItem", "GtkCheckMenuItem", "GtkRadioMenuItem",
                                         "GtkSeparatorMenuItem"};
    for (const char* item : kItems) {
        if (cls && !std::strcmp(cls, item)) return true;
    }
    return false;
}

// The item that is the innermost open object, or null. Inside a nested object of another kind it
// is null, so that object's properties don't overwrite the item's. The pointer holds only until
// the node lists grow.
tagItemNode* CurrentItem(tagParseState* s) {
    if (s->objects.empty()) return nullptr;
    const tagOpenObject& o = s->objects.back();
    if (o.owner < 0 || o.item < 0) return nullptr;
    return &s->menus[size_t(o.owner)].items[size_t(o.item)];
}

// Setting the error makes GLib stop the parse.
void Fail(GError** error, const char* what, const char* text) {
    g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "%s: %s", what, text ? text : "");
}

// Anything else counts as false, also a listed word with white space around it.
bool IsTrue(const std::string& text) {
    return text == "True" || text == "true" || text == "TRUE" || text == "yes" || text == "1";
}

void StartObject(tagParseState* s, const char* id, const char* cls, GError** error) {
    tagOpenObject open;
    // The name is compared for top-level objects only; a nested object with that id doesn't start
    // a menu.
    if (s->objects.empty()) {
        s->inside = id && !std::strcmp(id, s->name);
        if (s->inside) {
            if (!IsMenuClass(cls)) return Fail(error, "not a menu", id);
            s->found = true;
            s->menus.push_back({});
            open.menu = 0;
        }
    } else if (s->inside) {
        const tagOpenObject& parent = s->objects.back();
        // A submenu may be written as a child of type "submenu" or inside a property named
        // "submenu". A menu found elsewhere gets no node, and so its items are skipped too.
        if (IsMenuClass(cls) && (s->submenuChild || s->submenuProperty) && parent.item >= 0) {
            // The submenu of the item that holds it.
            open.menu = int(s->menus.size());
            s->menus.push_back({});
            // Reached by index after the push, which may have moved the nodes. With two menus read
            // so far, the new one has index 2.
            s->menus[size_t(parent.owner)].items[size_t(parent.item)].submenu = open.menu;
        } else if (IsItemClass(cls) && parent.menu >= 0) {
            tagItemNode node;
            node.item.m_bSeparator = !std::strcmp(cls, "GtkSeparatorMenuItem");
            s->menus[size_t(parent.menu)].items.push_back(node);
            // The third item of menu 1 is kept as owner 1, item 2.
            open.owner = parent.menu;
            open.item = int(s->menus[size_t(parent.menu)].items.size()) - 1;
        }
    }
    // The marks count for one object; left set, they could make a menu deeper down pass for a
    // submenu.
    s->submenuChild = s->submenuProperty = false;
    // Objects of no interest are pushed as well, because EndElement pops one for every closing
    // tag.
    s->objects.push_back(open);
}

void StartElement(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values,
                  gpointer data, GError** error) {
    auto* s = static_cast<tagParseState*>(data);
    if (!std::strcmp(element, "object")) {
        // Runs outside the named object too, so that the stack shows which objects are top-level.
        StartObject(s, CHfcDialogDescription::Attribute(names, values, "id"),
                    CHfcDialogDescription::Attribute(names, values, "class"), error);
        return;
    }
    if (!s->inside || s->objects.empty()) return;
    if (!std::strcmp(element, "child")) {
        const char* type = CHfcDialogDescription::Attribute(names, values, "type");
        s->submenuChild = type && !std::strcmp(type, "submenu");
    } else if (!std::strcmp(element, "property")) {
        const char* name = CHfcDialogDescription::Attribute(names, values, "name");
        s->property = name ? name : "";
        s->submenuProperty = s->property == "submenu";
    } else if (tagItemNode* node = CurrentItem(s)) {
        if (!std::strcmp(element, "signal")) {
            const char* signal = CHfcDialogDescription::Attribute(names, values, "name");
            const char* handler = CHfcDialogDescription::Attribute(names, values, "handler");
            // Only "activate" carries the command. A handler that can't be parsed fails the whole
            // load instead of leaving an item without its command.
            if (signal && !std::strcmp(signal, "activate") &&
                !CHfcDialogDescription::ParseCommand(handler, &node->item.m_uCommand))
                Fail(error, "not a command", handler);
        } else if (!std::strcmp(element, "accelerator")) {
            const char* key = CHfcDialogDescription::Attribute(names, values, "key");
            const char* modifiers = CHfcDialogDescription::Attribute(names, values, "modifiers");
            if (!key || !*key) return Fail(error, "accelerator without a key", "");
            // The first is the item's shortcut, a second one another way to it.
            const bool other = !node->item.m_sShortcutKey.empty();
            (other ? node->item.m_sOtherShortcutKey : node->item.m_sShortcutKey) = key;
            int* bits = other ? &node->item.m_iOtherShortcutModifiers : &node->item.m_iShortcutModifiers;
            // Without a modifiers attribute the bits keep their default 0, a plain key.
            if (modifiers && !CHfcMenuDescription::ParseModifiers(modifiers, bits))
                Fail(error, "unknown modifier", modifiers);
        }
    }
}

void EndElement(GMarkupParseContext*, const gchar* element, gpointer data, GError**) {
    auto* s = static_cast<tagParseState*>(data);
    if (!std::strcmp(element, "object") && !s->objects.empty()) {
        s->objects.pop_back();
        // An empty stack means that the top-level object has closed; the next one is compared with
        // the name afresh.
        if (s->objects.empty()) s->inside = false;
    } else if (!std::strcmp(element, "property")) {
        // Otherwise the white space before the next tag would be taken as the property's value.
        s->property.clear();
        s->submenuProperty = false;
    } else if (!std::strcmp(element, "child")) {
        s->submenuChild = false;
    }
}

void Text(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**) {
    auto* s = static_cast<tagParseState*>(data);
    if (!s->inside || s->property.empty()) return;
    tagItemNode* node = CurrentItem(s);
    if (!node) return;
    // GLib doesn't end the text with a zero, so the length has to be used.
    const std::string value(text, length);
    if (s->property == "label")
        node->item.m_sText = value;
    else if (s->property == "use-underline")
        node->item.m_bMnemonic = IsTrue(value);
    else if (s->property == "sensitive")
        node->item.m_bEnabled = IsTrue(value);
    else if (s->property == "active")
        node->item.m_bChecked = IsTrue(value);
}

}  // namespace

// "GDK_SHIFT_MASK | GDK_CONTROL_MASK" gives 1 | 2 = 3. Null or empty text gives 0 and succeeds;
// one unknown name fails the whole text.
bool CHfcMenuDescription::ParseModifiers(const char* text, int* modifiers) {
    static const struct {
        const char* name;
        int bit;
    } kNames[] = {
        {"GDK_SHIFT_MASK", 1},
        {"GDK_CONTROL_MASK", 2},
        {"GDK_MOD1_MASK", 4},
        {"GDK_SUPER_MASK", 8},
    };
    int bits = 0;
    gchar** parts = g_strsplit(text ? text : "", "|", -1);
    bool ok = true;
    for (gchar** part = parts; *part && ok; ++part) {
        // Trims in place and returns a pointer into the same string, which g_strfreev still frees.
        const char* name = g_strstrip(*part);
        if (!*name) continue;
        // Stays false unless a name matches, which ends the outer loop at the first unknown one.
        ok = false;
        for (const auto& known : kNames) {
            if (!std::strcmp(name, known.name)) {
                bits |= known.bit;
                ok = true;
            }
        }
    }
    g_strfreev(parts);
    // On failure the caller's value is left as it was.
    if (ok) *modifiers = bits;
    return ok;
}

bool CHfcMenuDescription::Load(const char* path, const char* name,
                               std::vector<std::unique_ptr<CHfcMenu>>* menus) {
    if (!path || !name || !menus) return false;
    tagParseState state;
    state.name = name;
    const GMarkupParser parser = {StartElement, EndElement, Text, nullptr, nullptr};
    // A file that parses well but lacks the named object is a failure too.
    if (!CHfcDialogDescription::ParseFile(path, parser, &state) || !state.found) return false;

    try {
        std::vector<std::unique_ptr<CHfcMenu>> built;
        // All menus are made before any item is linked, because an item of menu 0 may point to
        // menu 2.
        for (size_t i = 0; i < state.menus.size(); ++i) built.push_back(std::make_unique<CHfcMenu>());
        for (size_t i = 0; i < state.menus.size(); ++i) {
            for (tagItemNode& node : state.menus[i].items) {
                if (node.submenu >= 0) node.item.m_pSubMenu = built[size_t(node.submenu)].get();
                // AppendItem copies the item and enters the parent link in the submenu. If it
                // refuses, `built` is dropped whole and the menus' destructors undo the links.
                if (!built[i]->AppendItem(node.item)) return false;
            }
        }
        *menus = std::move(built);
    } catch (...) {
        return false;
    }
    return true;
}
