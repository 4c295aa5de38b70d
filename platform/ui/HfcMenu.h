#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHfcMenu;

// What a menu's widgets learn of its changes, so that a shown menu follows its items.
class CHfcMenuObserver {
public:
    virtual ~CHfcMenuObserver() = default;
    // The item at index changed (text, enabling, check mark, id, submenu); index -1: items were
    // inserted or deleted.
    virtual void OnHfcMenuChanged(CHfcMenu* menu, int index) = 0;
};

// One item of a menu.
struct tagHfcMenuItem {
    std::string m_sText;
    // A label whose underscore marks the key that picks it ("_File"); program texts never do.
    bool m_bMnemonic = false;
    uint32_t m_uCommand = 0;  // the four-character command it sends; 0 for none
    int32_t m_iId = 0;        // the item's own id; 0 when unset
    bool m_bSeparator = false;
    bool m_bEnabled = true;
    bool m_bChecked = false;
    // The shortcut: a key name as the window system names keys ("n", "Delete"), and the modifier
    // bits (1 shift, 2 command, 4 option, 8 control). No key: no shortcut.
    std::string m_sShortcutKey;
    int m_iShortcutModifiers = 0;
    // A second shortcut of the same item, which works as the first and is not shown.
    std::string m_sOtherShortcutKey;
    int m_iOtherShortcutModifiers = 0;
    CHfcMenu* m_pSubMenu = nullptr;  // not owned
};

// A menu as the platform keeps it: items addressed by 0-based index, each with its text, command,
// id, state and optional submenu. Menus and pop-up menus are made of these; the backends show them.
// A menu knows the items it is attached to as a submenu, so that destroying it detaches it.
class CHfcMenu {
public:
    // Item flags of InsertItem.
    enum : unsigned { kFlagSeparator = 1, kFlagDisabled = 2 };

    explicit CHfcMenu(int menuId = 0) : m_iMenuId(menuId) {}
    ~CHfcMenu();
    CHfcMenu(const CHfcMenu&) = delete;
    CHfcMenu& operator=(const CHfcMenu&) = delete;

    int GetMenuId() const { return m_iMenuId; }
    int GetNumItems() const { return int(m_aItems.size()); }
    // The item at index, or null.
    const tagHfcMenuItem* GetItem(int index) const;

    // Inserts the item so that it gets the index `after` (clamped to the items there are), with
    // `id` as its command and its id.
    bool InsertItem(int after, int id, const char* text, unsigned flags);
    // Appends an item as the interface description gives it.
    bool AppendItem(const tagHfcMenuItem& item);
    bool DeleteItem(int index);
    // Attaches submenu to the item (null detaches). A menu can't become its own submenu, directly
    // or further down.
    bool SetSubMenu(int index, CHfcMenu* submenu);
    CHfcMenu* GetSubMenu(int index) const;

    bool EnableItem(int index, bool enable);
    bool IsItemEnabled(int index) const;
    bool CheckItem(int index, bool check);
    bool IsItemChecked(int index) const;
    bool EnableAllItems(bool enable);
    bool CheckAllItems(bool check);
    bool SetItemId(int index, int id);
    int GetItemId(int index) const;
    bool SetItemCommand(int index, uint32_t command);
    uint32_t GetItemCommand(int index) const;
    // Copies at most size - 1 bytes of the text and a terminating zero.
    bool GetItemText(int index, char* buffer, int size) const;
    bool RenameItem(int index, const char* text);

    // Calls visit for every item carrying the command, here and in the submenus; answers how many.
    int ForEachCommand(uint32_t command, const std::function<void(CHfcMenu*, int)>& visit);

    void SetObserver(CHfcMenuObserver* observer) { m_pObserver = observer; }
    CHfcMenuObserver* GetObserver() const { return m_pObserver; }

private:
    bool Contains(const CHfcMenu* menu) const;
    bool SetFlag(int index, bool tagHfcMenuItem::*flag, bool value);
    bool GetFlag(int index, bool tagHfcMenuItem::*flag) const;
    void Changed(int index);
    void Detach(CHfcMenu* submenu);

    int m_iMenuId;
    std::vector<tagHfcMenuItem> m_aItems;
    // The menus whose items hold this one as their submenu.
    std::vector<CHfcMenu*> m_aParents;
    CHfcMenuObserver* m_pObserver = nullptr;
};
