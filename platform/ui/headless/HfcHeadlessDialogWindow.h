#pragma once

#include <string>
#include <vector>

#include "platform/core/HfcEventLoop.h"
#include "platform/ui/HfcDialogDescription.h"
#include "platform/ui/HfcDialogWindow.h"

class CHfcHeadlessDialogBackend;

// An in-memory dialog window built from the interface description: it keeps every item's text,
// value, menu entries and enabling, and lets a test act as the user would.
class CHfcHeadlessDialogWindow : public CHfcDialogWindow {
public:
    CHfcHeadlessDialogWindow(CHfcHeadlessDialogBackend* backend,
                             const tagHfcDialogWindowDescription& description);
    ~CHfcHeadlessDialogWindow() override;

    const std::string& GetName() const { return m_sName; }
    const std::string& GetTitle() const { return m_sTitle; }
    bool IsShown() const { return m_bShown; }
    bool IsRunningModal() const { return m_bRunning; }
    std::vector<std::string> GetMenuItems(uint32_t signature, int id) const;

    // What the user can do. Click presses a button or clicks a check box (which toggles it) and
    // sends the item's command; false when the item is missing, disabled or hidden with the window.
    bool Click(uint32_t signature, int id);
    // Picks the menu entry at a 0-based position, as the user would; no command is sent.
    bool ChooseMenuItem(uint32_t signature, int id, int position);
    // A key pressed in the window ("Return", "Escape"): it clicks the item the description gives
    // that key, whichever item has the focus; false when no item takes it or that item can't be
    // clicked.
    bool PressKey(const char* key);
    // A command from elsewhere than an item.
    void SendCommand(uint32_t command);
    void PressCloseBox();

    void* GetPlatformWindow() override { return this; }
    void Show() override;
    void Hide() override;
    void SetModal(bool modal) override;
    bool IsModal() const override { return m_bModal; }
    void SetTitle(const char* title) override;
    void RunModal() override;
    void EndModal() override;

    void* GetItem(uint32_t signature, int id) override { return Find(signature, id); }
    EHfcDialogItemKind GetItemKind(uint32_t signature, int id) override;
    bool SetItemText(uint32_t signature, int id, const char* text) override;
    bool GetItemText(uint32_t signature, int id, char* buffer, int size) override;
    bool SetItemValue(uint32_t signature, int id, int16_t value) override;
    int16_t GetItemValue(uint32_t signature, int id) override;
    int GetItemMaximum(uint32_t signature, int id) override;
    bool AddMenuItem(uint32_t signature, int id, const char* text) override;
    bool ClearMenu(uint32_t signature, int id) override;
    bool SetItemEnable(uint32_t signature, int id, bool enable) override;
    bool GetItemEnable(uint32_t signature, int id) override;
    bool SetFocus(uint32_t signature, int id) override;
    bool GetFocus(uint32_t* signature, int* id) override;

private:
    friend class CHfcHeadlessDialogBackend;
    struct tagItem {
        tagHfcDialogItemDescription description;
        std::string text;
        int16_t value = 0;
        std::vector<std::string> menu;
        bool enabled = true;
    };
    tagItem* Find(uint32_t signature, int id);
    const tagItem* Find(uint32_t signature, int id) const;
    void Record(const char* what);

    CHfcHeadlessDialogBackend* m_pBackend;
    std::string m_sName;
    std::string m_sTitle;
    std::vector<tagItem> m_aItems;
    tagItem* m_pFocus = nullptr;
    bool m_bShown = false;
    bool m_bModal = false;
    bool m_bRunning = false;
    bool m_bEndAsked = false;
    CHfcModalRun m_cRun;
};
