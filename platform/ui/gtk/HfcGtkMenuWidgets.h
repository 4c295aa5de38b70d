#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "platform/ui/HfcMenu.h"

// The GTK widgets of a menu and its submenus, built from its items. Built into a menu shell (a
// GtkMenuBar or a GtkMenu the owner made); while observing, it follows every change of the items.
// Destroying it takes down every widget it made, submenus detached from their items first.
class CHfcGtkMenuWidgets : public CHfcMenuObserver {
public:
    // What the widgets report, with the items' menus and indexes.
    struct tagHooks {
        void* data = nullptr;
        // An item was activated by the user (chosen in its menu, or by its shortcut).
        void (*activate)(void* data, CHfcMenu* menu, int index) = nullptr;
        // Before the shortcut of the item fires; false stops it. Needs the accel group.
        bool (*shortcut)(void* data, CHfcMenu* menu, int index) = nullptr;
        // One of the submenus is about to be shown.
        void (*opening)(void* data) = nullptr;
        // The shortcuts of the items go into this group; null for none.
        GtkAccelGroup* accelGroup = nullptr;
        // Labels with an underscore mark their mnemonic (the bar's own labels; never program texts).
        bool mnemonics = false;
        // Follow changes of the items.
        bool observe = false;
    };

    CHfcGtkMenuWidgets(CHfcMenu* menu, GtkMenuShell* shell, const tagHooks& hooks);
    ~CHfcGtkMenuWidgets() override;
    CHfcGtkMenuWidgets(const CHfcGtkMenuWidgets&) = delete;
    CHfcGtkMenuWidgets& operator=(const CHfcGtkMenuWidgets&) = delete;

    void OnHfcMenuChanged(CHfcMenu* menu, int index) override;

    // The widget of the item at index of the top menu, or null.
    GtkWidget* GetItemWidget(int index) const;
    // The widget of the first item, in any menu, that carries the command; null when none.
    GtkWidget* FindCommandWidget(uint32_t command) const;
    // The shell of the submenu of the top menu's item at index, or null.
    GtkMenuShell* GetSubMenuShell(int index) const;
    // The widget of the item at subIndex in that submenu, or null.
    GtkWidget* GetSubItemWidget(int index, int subIndex) const;

private:
    struct tagShell {
        CHfcMenu* menu = nullptr;
        GtkMenuShell* shell = nullptr;
        std::vector<GtkWidget*> items;
        std::vector<std::unique_ptr<tagShell>> submenus;  // one per item, null without a submenu
    };

    void Fill(tagShell& shell);
    void Clear(tagShell& shell);
    GtkWidget* MakeItem(tagShell& shell, int index);
    void UpdateItem(tagShell& shell, int index);
    void Observe(tagShell& shell, bool observe);
    void ForEachShell(tagShell& shell, CHfcMenu* menu, std::vector<tagShell*>* found);
    GtkWidget* FindCommand(const tagShell& shell, uint32_t command) const;

    static void OnActivate(GtkMenuItem* item, gpointer data);
    static gboolean OnCanActivateAccel(GtkWidget* item, guint signal, gpointer data);
    static void OnShow(GtkWidget* menu, gpointer data);
    static void OnRootDestroyed(GtkWidget* widget, gpointer data);

    tagHooks m_mHooks;
    tagShell m_mRoot;
    // False once the toolkit destroyed the top shell (its window went): nothing is touched again.
    bool m_bAlive = true;
    gulong m_uDestroyHandler = 0;
};
