/*
 * Mirrors a CHfcMenu tree as GTK widgets and reports the user's choices through the owner's hooks.
 * Each tagShell pairs one menu with its GTK shell and keeps two parallel lists, the item widgets
 * and their submenus, which Fill builds and Clear takes down recursively. Item widgets carry their
 * tagShell and index as object data, and the signal handlers find the menu item through these.
 * When a menu changes, OnHfcMenuChanged visits each place that shows it and either updates one
 * widget or clears and refills the shell. Once the top shell is destroyed, m_bAlive turns false
 * and the handlers stop acting.
 */
#include "platform/ui/gtk/HfcGtkMenuWidgets.h"

#include "platform/ui/gtk/HfcGtkDialogWindow.h"

namespace {

constexpr char kShellKey[] = "hfc-menu-shell";
constexpr char kIndexKey[] = "hfc-menu-index";

// Translates the item's modifier bits one by one and drops unknown ones: 5 is 1 + 4 and gives
// GDK_SHIFT_MASK | GDK_MOD1_MASK.
GdkModifierType ModifiersOf(int bits) {
    int mask = 0;
    if (bits & 1) mask |= GDK_SHIFT_MASK;
    if (bits & 2) mask |= GDK_CONTROL_MASK;
    if (bits & 4) mask |= GDK_MOD1_MASK;
    if (bits & 8) mask |= GDK_SUPER_MASK;
    return GdkModifierType(mask);
}

}  // namespace

CHfcGtkMenuWidgets::CHfcGtkMenuWidgets(CHfcMenu* menu, GtkMenuShell* shell, const tagHooks& hooks)
    : m_mHooks(hooks) {
    m_mRoot.menu = menu;
    m_mRoot.shell = shell;
    if (!menu || !shell) return;
    m_uDestroyHandler = g_signal_connect(shell, "destroy", G_CALLBACK(OnRootDestroyed), this);
    Fill(m_mRoot);
    if (m_mHooks.observe) Observe(m_mRoot, true);
}

// The menus are told to forget this observer even when the widgets are gone already, since they
// may outlive it. The widgets themselves are cleared only while the top shell still stands.
CHfcGtkMenuWidgets::~CHfcGtkMenuWidgets() {
    if (m_mHooks.observe) Observe(m_mRoot, false);
    if (!m_bAlive || !m_mRoot.shell) return;
    g_signal_handler_disconnect(m_mRoot.shell, m_uDestroyHandler);
    Clear(m_mRoot);
}

void CHfcGtkMenuWidgets::OnRootDestroyed(GtkWidget*, gpointer data) {
    // The toolkit takes the items and their submenus down with their shell.
    static_cast<CHfcGtkMenuWidgets*>(data)->m_bAlive = false;
}

// Works down the whole tree. When letting go, a menu that meanwhile has another observer keeps it.
void CHfcGtkMenuWidgets::Observe(tagShell& shell, bool observe) {
    if (observe)
        shell.menu->SetObserver(this);
    else if (shell.menu->GetObserver() == this)
        shell.menu->SetObserver(nullptr);
    for (auto& submenu : shell.submenus) {
        if (submenu) Observe(*submenu, observe);
    }
}

GtkWidget* CHfcGtkMenuWidgets::MakeItem(tagShell& shell, int index) {
    const tagHfcMenuItem* item = shell.menu->GetItem(index);
    // A separator carries no shell, index or handler, so it never reports anything.
    if (item->m_bSeparator) return gtk_separator_menu_item_new();
    const std::string text = HfcGtkValidText(item->m_sText.c_str());
    const bool mnemonic = m_mHooks.mnemonics && item->m_bMnemonic;
    GtkWidget* widget = nullptr;
    // Only an item that is marked when built gets a check widget. Marking a plain one later
    // therefore needs a rebuild, which UpdateItem sees to.
    if (item->m_bChecked) {
        widget = mnemonic ? gtk_check_menu_item_new_with_mnemonic(text.c_str())
                          : gtk_check_menu_item_new_with_label(text.c_str());
        // Setting the mark activates the item: done before anyone listens.
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
    } else {
        widget = mnemonic ? gtk_menu_item_new_with_mnemonic(text.c_str())
                          : gtk_menu_item_new_with_label(text.c_str());
    }
    gtk_widget_set_sensitive(widget, item->m_bEnabled);
    // The raw pointer stays good as long as the widget: the root is a member and submenu shells
    // live on the heap, so growing the lists does not move them.
    g_object_set_data(G_OBJECT(widget), kShellKey, &shell);
    g_object_set_data(G_OBJECT(widget), kIndexKey, GINT_TO_POINTER(index));
    // An item that opens a submenu is no choice of its own and reports nothing.
    if (!item->m_pSubMenu) g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), this);
    if (m_mHooks.accelGroup && !item->m_sShortcutKey.empty() && !item->m_pSubMenu) {
        const guint key = gdk_keyval_from_name(item->m_sShortcutKey.c_str());
        const GdkModifierType modifiers = ModifiersOf(item->m_iShortcutModifiers);
        // An unknown key name comes back as GDK_KEY_VoidSymbol, and gtk_accelerator_valid turns
        // down keys that cannot serve as shortcuts, such as Shift alone. The item is then still
        // made, without this shortcut.
        if (key != GDK_KEY_VoidSymbol && key != 0 && gtk_accelerator_valid(key, modifiers)) {
            gtk_widget_add_accelerator(widget, "activate", m_mHooks.accelGroup, key, modifiers,
                                       GTK_ACCEL_VISIBLE);
            if (m_mHooks.shortcut)
                g_signal_connect(widget, "can-activate-accel", G_CALLBACK(OnCanActivateAccel), this);
        }
        // The second shortcut is heard the same way but not shown beside the item.
        const guint other =
            item->m_sOtherShortcutKey.empty() ? 0 : gdk_keyval_from_name(item->m_sOtherShortcutKey.c_str());
        const GdkModifierType otherModifiers = ModifiersOf(item->m_iOtherShortcutModifiers);
        if (other != GDK_KEY_VoidSymbol && other != 0 && gtk_accelerator_valid(other, otherModifiers))
            gtk_widget_add_accelerator(widget, "activate", m_mHooks.accelGroup, other, otherModifiers,
                                       GtkAccelFlags(0));
    }
    return widget;
}

// Expects an empty shell, as after construction or Clear, because it appends at the end of both
// lists.
void CHfcGtkMenuWidgets::Fill(tagShell& shell) {
    const int count = shell.menu->GetNumItems();
    for (int i = 0; i < count; ++i) {
        GtkWidget* widget = MakeItem(shell, i);
        gtk_menu_shell_append(shell.shell, widget);
        gtk_widget_show(widget);
        shell.items.push_back(widget);
        std::unique_ptr<tagShell> sub;
        if (CHfcMenu* submenu = shell.menu->GetSubMenu(i)) {
            sub = std::make_unique<tagShell>();
            sub->menu = submenu;
            GtkWidget* menu = gtk_menu_new();
            // Held until Clear has taken it down: detaching lets go of the item's reference.
            g_object_ref_sink(menu);
            sub->shell = GTK_MENU_SHELL(menu);
            if (m_mHooks.accelGroup) gtk_menu_set_accel_group(GTK_MENU(menu), m_mHooks.accelGroup);
            if (m_mHooks.opening) g_signal_connect(menu, "show", G_CALLBACK(OnShow), this);
            Fill(*sub);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), menu);
        }
        // Pushed for every item, null without a submenu, so that one index serves items and
        // submenus alike.
        shell.submenus.push_back(std::move(sub));
    }
}

// Works from the deepest submenu upwards and frees the tagShells below this one, so pointers to
// those are dead afterwards. The shell itself stays and can be filled again.
void CHfcGtkMenuWidgets::Clear(tagShell& shell) {
    for (size_t i = 0; i < shell.items.size(); ++i) {
        if (tagShell* sub = shell.submenus[i].get()) {
            Clear(*sub);
            // An item destroyed with its submenu attached would destroy the submenu too.
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(shell.items[i]), nullptr);
            gtk_widget_destroy(GTK_WIDGET(sub->shell));
            g_object_unref(sub->shell);
        }
        gtk_widget_destroy(shell.items[i]);
    }
    shell.items.clear();
    shell.submenus.clear();
}

// Collects a shell before those below it. One menu may hang in several places, so there can be
// more than one hit.
void CHfcGtkMenuWidgets::ForEachShell(tagShell& shell, CHfcMenu* menu, std::vector<tagShell*>* found) {
    if (shell.menu == menu) found->push_back(&shell);
    for (auto& submenu : shell.submenus) {
        if (submenu) ForEachShell(*submenu, menu, found);
    }
}

void CHfcGtkMenuWidgets::UpdateItem(tagShell& shell, int index) {
    const tagHfcMenuItem* item = shell.menu->GetItem(index);
    GtkWidget* widget = shell.items[size_t(index)];
    const tagShell* sub = shell.submenus[size_t(index)].get();
    // The widget can stay if separator and submenu match and a marked item has a check widget. A
    // check widget whose item lost its mark also stays, with the mark off; a plain widget whose
    // item gained one does not.
    const bool sameKind = GTK_IS_SEPARATOR_MENU_ITEM(widget) == item->m_bSeparator &&
                          (!item->m_bChecked || GTK_IS_CHECK_MENU_ITEM(widget)) &&
                          (sub ? sub->menu : nullptr) == item->m_pSubMenu;
    if (sameKind) {
        // Enabling, mark and text change in place, so an open menu stays open.
        gtk_widget_set_sensitive(widget, item->m_bEnabled);
        if (GTK_IS_CHECK_MENU_ITEM(widget)) {
            // Changing the mark emits "activate", which would otherwise be reported as a choice by
            // the user.
            g_signal_handlers_block_by_func(widget, gpointer(OnActivate), this);
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item->m_bChecked);
            g_signal_handlers_unblock_by_func(widget, gpointer(OnActivate), this);
        }
        if (!item->m_bSeparator) {
            const std::string text = HfcGtkValidText(item->m_sText.c_str());
            if (text != gtk_menu_item_get_label(GTK_MENU_ITEM(widget)))
                gtk_menu_item_set_label(GTK_MENU_ITEM(widget), text.c_str());
        }
        return;
    }
    // A different kind of item, or another submenu: the menu is built again.
    Clear(shell);
    Fill(shell);
    // The refilled shell may hold submenus that were not observed before.
    if (m_mHooks.observe) Observe(shell, true);
}

void CHfcGtkMenuWidgets::OnHfcMenuChanged(CHfcMenu* menu, int index) {
    if (!m_bAlive) return;
    std::vector<tagShell*> shells;
    ForEachShell(m_mRoot, menu, &shells);
    // Deepest first: rebuilding a shell remakes only what lies below it, which was seen to already.
    for (auto it = shells.rbegin(); it != shells.rend(); ++it) {
        tagShell& shell = **it;
        // A single item is updated only if the index is valid and the counts agree. With 5 widgets
        // and 5 items, index 2 touches one widget; after an insertion there are 6 items, the
        // indexes no longer match, and the shell is rebuilt, as it is for a negative index.
        if (index >= 0 && size_t(index) < shell.items.size() &&
            shell.menu->GetNumItems() == int(shell.items.size())) {
            UpdateItem(shell, index);
        } else {
            Clear(shell);
            Fill(shell);
            if (m_mHooks.observe) Observe(shell, true);
        }
    }
}

void CHfcGtkMenuWidgets::OnActivate(GtkMenuItem* widget, gpointer data) {
    auto* self = static_cast<CHfcGtkMenuWidgets*>(data);
    auto* shell = static_cast<tagShell*>(g_object_get_data(G_OBJECT(widget), kShellKey));
    const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kIndexKey));
    // The item is looked up again because the menu may have changed since the widget was made.
    if (!self->m_bAlive || !shell || !shell->menu->GetItem(index)) return;
    if (GTK_IS_CHECK_MENU_ITEM(widget)) {
        // The toolkit toggled the mark; the program sets marks itself.
        g_signal_handlers_block_by_func(widget, gpointer(OnActivate), self);
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), shell->menu->IsItemChecked(index));
        g_signal_handlers_unblock_by_func(widget, gpointer(OnActivate), self);
    }
    // Comes last: the hook may change the menu and so destroy this widget and its shell, and
    // nothing here uses them afterwards.
    if (self->m_mHooks.activate) self->m_mHooks.activate(self->m_mHooks.data, shell->menu, index);
}

gboolean CHfcGtkMenuWidgets::OnCanActivateAccel(GtkWidget* widget, guint, gpointer data) {
    auto* self = static_cast<CHfcGtkMenuWidgets*>(data);
    auto* shell = static_cast<tagShell*>(g_object_get_data(G_OBJECT(widget), kShellKey));
    const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kIndexKey));
    if (!self->m_bAlive || !shell || !shell->menu->GetItem(index)) return FALSE;
    // The hook needs no null test, as MakeItem connects this handler only when it is set.
    if (!self->m_mHooks.shortcut(self->m_mHooks.data, shell->menu, index)) {
        // Returning FALSE alone would let the toolkit's default check run and perhaps allow the
        // shortcut; stopping the emission makes the refusal final.
        g_signal_stop_emission_by_name(widget, "can-activate-accel");
        return FALSE;
    }
    // The toolkit's own check follows: the item (brought up to date just now) must be enabled and
    // its menu bar shown.
    return FALSE;
}

// Connected to submenus of any depth, but not to the top shell, which the owner made.
void CHfcGtkMenuWidgets::OnShow(GtkWidget*, gpointer data) {
    auto* self = static_cast<CHfcGtkMenuWidgets*>(data);
    if (self->m_bAlive && self->m_mHooks.opening) self->m_mHooks.opening(self->m_mHooks.data);
}

GtkWidget* CHfcGtkMenuWidgets::GetItemWidget(int index) const {
    if (index < 0 || size_t(index) >= m_mRoot.items.size()) return nullptr;
    return m_mRoot.items[size_t(index)];
}

GtkMenuShell* CHfcGtkMenuWidgets::GetSubMenuShell(int index) const {
    if (index < 0 || size_t(index) >= m_mRoot.submenus.size() || !m_mRoot.submenus[size_t(index)])
        return nullptr;
    return m_mRoot.submenus[size_t(index)]->shell;
}

GtkWidget* CHfcGtkMenuWidgets::GetSubItemWidget(int index, int subIndex) const {
    // Also covers a bad index and an item without a submenu, so the dereference below is sound.
    if (!GetSubMenuShell(index)) return nullptr;
    const tagShell& sub = *m_mRoot.submenus[size_t(index)];
    if (subIndex < 0 || size_t(subIndex) >= sub.items.size()) return nullptr;
    return sub.items[size_t(subIndex)];
}

// Searches depth first in item order: if the submenu of item 0 and item 1 itself both carry the
// command, the one in the submenu is found. An item that opens a submenu is not matched by its own
// command.
GtkWidget* CHfcGtkMenuWidgets::FindCommand(const tagShell& shell, uint32_t command) const {
    for (size_t i = 0; i < shell.items.size(); ++i) {
        const tagHfcMenuItem* item = shell.menu->GetItem(int(i));
        if (item && !item->m_bSeparator && !item->m_pSubMenu && item->m_uCommand == command)
            return shell.items[i];
        if (shell.submenus[i]) {
            if (GtkWidget* found = FindCommand(*shell.submenus[i], command)) return found;
        }
    }
    return nullptr;
}

GtkWidget* CHfcGtkMenuWidgets::FindCommandWidget(uint32_t command) const {
    // After the top shell is destroyed the lists still hold the old pointers, so they must not be
    // searched.
    return m_bAlive ? FindCommand(m_mRoot, command) : nullptr;
}
