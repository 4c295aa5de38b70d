/*
 * Loads the menu bar, owns its menus and turns shortcuts and menu choices into commands. A pressed
 * key is looked up by FindShortcut, OnShortcut lets the listener refresh the items and may leave
 * the key to the window, and OnItemChosen then checks the item and has SendCommand offer its
 * command to the application first, the event target second. That order matters, because an item's
 * enabling is current only after the listener has run. What the listener, the backend or a command
 * handler throws is caught here.
 */
#include "platform/ui/HfcMenuBar.h"

#include <glib.h>

#include <string>

#include "platform/core/HfcAppBase.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"
#include "platform/ui/HfcDialogDescription.h"
#include "platform/ui/HfcKeyFocus.h"
#include "platform/ui/HfcMenuBackend.h"
#include "platform/ui/HfcMenuBarListener.h"
#include "platform/ui/HfcMenuDescription.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowList.h"

namespace {

// Whether the platform wants Quit out of the File menu. Desktops here keep it in File.
constexpr bool kPlatformMovesQuit = false;
// The modifier bit of the command key (Ctrl).
constexpr int kCommandModifier = 2;

}  // namespace

// The qualified call says that this class's Destroy runs: a derived class's part is already gone
// by then.
CHfcMenuBar::~CHfcMenuBar() {
    CHfcMenuBar::Destroy();
}

bool CHfcMenuBar::Load(int) {
    return false;
}

bool CHfcMenuBar::LoadFromNib(const char* nibName, const char* menuBarName) {
    if (!m_aMenus.empty() || !menuBarName) return false;
    std::string path;
    if (!CHfcDialogDescription::FindFile(nibName, path)) return false;
    // Loaded into a local list, so that a failed load leaves the bar empty and it can be tried
    // again.
    std::vector<std::unique_ptr<CHfcMenu>> menus;
    if (!CHfcMenuDescription::Load(path.c_str(), menuBarName, &menus)) return false;
    m_aMenus = std::move(menus);
    m_bSkipLayoutCheck = false;
    try {
        // The menus are already in place, so the backend can read them from the bar. Without a
        // backend, or when it throws, the bar stays loaded without a view and the answer is still
        // true.
        if (CHfcMenuBackend* backend = HfcGetMenuBackend()) m_pView.reset(backend->CreateMenuBarView(this));
    } catch (...) {
        m_pView.reset();
    }
    return true;
}

bool CHfcMenuBar::Destroy() {
    if (m_aMenus.empty()) return false;
    // The widgets go before the items they show.
    m_pView.reset();
    // The menus may go in any order: each one's destructor unlinks it from those still there.
    m_aMenus.clear();
    m_bInstalled = false;
    return true;
}

bool CHfcMenuBar::SetMenuBar() {
    if (m_aMenus.empty()) return false;
    m_bInstalled = true;
    if (!m_bSkipLayoutCheck && kPlatformMovesQuit) OnMacRemoveQuitMenu();
    return true;
}

// Compares addresses only, so a menu from elsewhere is turned down without being read.
bool CHfcMenuBar::IsMenuOfBar(const CHfcMenu* menu) const {
    for (const auto& owned : m_aMenus) {
        if (owned.get() == menu) return true;
    }
    return false;
}

void CHfcMenuBar::OnTrackingBegins() {
    if (!m_pListener) return;
    try {
        // If the listener throws, the menu or shortcut goes on with the items as they then are.
        m_pListener->OnHfcMenuBarTracking(this);
    } catch (...) {
    }
}

bool CHfcMenuBar::IsKeyForTheFocus(const tagHfcMenuItem& item) const {
    // Ctrl+N has bits 2 and stays with the menu; Delete alone has 0 and goes on to the focus test.
    if (item.m_iShortcutModifiers & kCommandModifier) return false;
    auto* window = dynamic_cast<CHfcWindow*>(CHfcEventTarget::Find(m_uCommandTarget));
    CHfcKeyFocus* focus = window ? window->GetKeyFocus() : nullptr;
    return focus && focus->GetFocusListener() && focus->IsFocused();
}

bool CHfcMenuBar::OnShortcut(const CHfcMenu* menu, int index) {
    if (!IsMenuOfBar(menu) || !menu->GetItem(index)) return false;
    // A key that types (Delete, without the command key) belongs to the control being typed into.
    if (IsKeyForTheFocus(*menu->GetItem(index))) return false;
    // OnTrackingBegins lets no exception out, so the flag is reset on every path.
    m_bShortcut = true;
    OnTrackingBegins();
    m_bShortcut = false;
    // The listener may have changed the items: look again.
    const tagHfcMenuItem* item = menu->GetItem(index);
    // Without a listener nobody can object: an item that still exists may go on.
    if (!item || !m_pListener) return item != nullptr;
    try {
        return m_pListener->OnHfcMenuBarShortcut(this, item->m_uCommand, item->m_iShortcutModifiers);
    } catch (...) {
        return false;
    }
}

bool CHfcMenuBar::OnItemChosen(const CHfcMenu* menu, int index) {
    if (!IsMenuOfBar(menu)) return false;
    const tagHfcMenuItem* item = menu->GetItem(index);
    // OnShortcut doesn't look at the enabling, so a disabled item is stopped here, as is one that
    // only opens a submenu.
    if (!item || item->m_bSeparator || !item->m_bEnabled || item->m_pSubMenu || !item->m_uCommand)
        return false;
    // The result is dropped: true from here means sent, not handled.
    SendCommand(item->m_uCommand, m_uCommandTarget);
    return true;
}

bool CHfcMenuBar::FindShortcut(const char* key, int modifiers, CHfcMenu** menu, int* index) const {
    if (!key || !*key) return false;
    for (const auto& owned : m_aMenus) {
        for (int i = 0; i < owned->GetNumItems(); ++i) {
            const tagHfcMenuItem* item = owned->GetItem(i);
            // Letters match in either case, as the window system matches them.
            const auto matches = [&](const std::string& shortcut, int bits) {
                // The bits must be equal: Ctrl+Shift+N (3) doesn't find a shortcut with bits 2.
                return !shortcut.empty() && bits == modifiers &&
                       g_ascii_strcasecmp(shortcut.c_str(), key) == 0;
            };
            if (!matches(item->m_sShortcutKey, item->m_iShortcutModifiers) &&
                !matches(item->m_sOtherShortcutKey, item->m_iOtherShortcutModifiers))
                continue;
            if (menu) *menu = owned.get();
            if (index) *index = i;
            // The first match wins, the bar's own entries before the menus below; disabled items
            // match too.
            return true;
        }
    }
    return false;
}

bool CHfcMenuBar::PressShortcut(const char* key, int modifiers) {
    CHfcMenu* menu = nullptr;
    int index = -1;
    if (!FindShortcut(key, modifiers, &menu, &index) || !OnShortcut(menu, index)) return false;
    return OnItemChosen(menu, index);
}

bool CHfcMenuBar::SendCommand(uint32_t command, uint64_t target) {
    bool handled = false;
    try {
        if (CHfcAppBase* app = CHfcAppBase::GetInstance()) {
            const tagHfcAppEvent event = {HfcFourCC("cmds"), 1, command};
            handled = app->OnMacEvent(event) == CHfcAppBase::kHandled;
        }
        // Target 0 ends the test before Dispatch is called. If the application throws, the target
        // isn't tried.
        if (!handled)
            handled = target &&
                      CHfcEventTarget::Dispatch(HfcMakeEvent(HfcFourCC("cmds"), 1, target, int64_t(command)));
    } catch (...) {
        handled = false;
    }
    // A command may change any window.
    for (CHfcWindow* window : CHfcWindowList::FrontToBack()) window->AskForPresentPass();
    return handled;
}
