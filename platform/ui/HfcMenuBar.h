#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/HfcMenu.h"
#include "platform/ui/HfcMenuBackend.h"

class CHfcMenuBarListener;

// The application's menu bar, loaded from the interface description. Its items send their
// four-character commands to the application (and those the application leaves to the window on
// to the window); before a menu opens and before a shortcut is matched the listener brings the
// items' enabling up to date. The backend's view shows it; this object holds the items and the rules.
class CHfcMenuBar {
public:
    CHfcMenuBar() = default;
    virtual ~CHfcMenuBar();
    CHfcMenuBar(const CHfcMenuBar&) = delete;
    CHfcMenuBar& operator=(const CHfcMenuBar&) = delete;

    // There are no classic menu-bar resources here: always false.
    virtual bool Load(int resourceId);
    // False when a bar is loaded already; loads the menu bar `menuBarName` of the interface
    // description `nibName` ("main", "MenuBar") and makes its widgets; false on any failure.
    virtual bool LoadFromNib(const char* nibName, const char* menuBarName);
    // Disposes the bar and its widgets; false without one.
    virtual bool Destroy();
    // Would move Quit to where the platform's layout wants it; menus here keep Quit in File, so
    // nothing calls it.
    virtual void OnMacRemoveQuitMenu() {}

    // The window that shows the bar calls this when it is created with it. False without a bar.
    bool SetMenuBar();
    void ClearMenuBar() { m_bInstalled = false; }
    bool IsInstalled() const { return m_bInstalled; }

    // The loaded bar's items: its top-level entries, each with its menu as submenu. Null until
    // loaded. This is the handle the framework's menu bar binds to.
    CHfcMenu* GetMenuBarHandle() const { return m_aMenus.empty() ? nullptr : m_aMenus.front().get(); }
    CHfcMenuBarView* GetView() const { return m_pView.get(); }

    void SetListener(CHfcMenuBarListener* listener) { m_pListener = listener; }
    CHfcMenuBarListener* GetListener() const { return m_pListener; }
    // The event target (the window's handle) that receives, as {'cmds', 1} events with the command
    // in the first parameter, the commands the application does not handle; 0 for none.
    void SetCommandTarget(uint64_t handle) { m_uCommandTarget = handle; }
    uint64_t GetCommandTarget() const { return m_uCommandTarget; }

    // The view's reports. Before one of the bar's menus opens:
    void OnTrackingBegins();
    // Before the shortcut of the item fires: false for a shortcut without the command key while a
    // control of the bar's window holds the keyboard focus (the key is the control's); else brings
    // the enabling up to date and asks the listener. True when the shortcut may go on (the item
    // still has to be enabled to fire).
    bool OnShortcut(const CHfcMenu* menu, int index);
    // True while the listener brings the enabling up to date for a shortcut, not for a menu that
    // opens: what only a menu shows need not be made then.
    bool IsTrackingForShortcut() const { return m_bShortcut; }
    // The user chose the item (from its menu or by its shortcut): sends its command when the item
    // is enabled and has one. True when a command was sent.
    bool OnItemChosen(const CHfcMenu* menu, int index);

    // The item whose shortcut is the key with exactly these modifier bits, in any menu of the bar.
    bool FindShortcut(const char* key, int modifiers, CHfcMenu** menu, int* index) const;
    // A key pressed as the window passes it to the bar: the shortcut's item, if any, is chosen
    // as the window system would choose it. True when a command was sent.
    bool PressShortcut(const char* key, int modifiers);

    // Hands a command to the application; a command it does not handle goes on to the target.
    // Answers whether someone handled it.
    static bool SendCommand(uint32_t command, uint64_t target);

private:
    bool IsMenuOfBar(const CHfcMenu* menu) const;
    // Whether the item's shortcut key is one the window's keyboard focus takes instead.
    bool IsKeyForTheFocus(const tagHfcMenuItem& item) const;

    // The bar first, then every menu below it.
    std::vector<std::unique_ptr<CHfcMenu>> m_aMenus;
    std::unique_ptr<CHfcMenuBarView> m_pView;
    CHfcMenuBarListener* m_pListener = nullptr;
    uint64_t m_uCommandTarget = 0;
    bool m_bInstalled = false;
    bool m_bShortcut = false;
    // Would skip the layout check of SetMenuBar; nothing sets it.
    bool m_bSkipLayoutCheck = false;
};
