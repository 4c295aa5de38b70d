#pragma once

#include <cstdint>
#include <string>

class CHfcBmp;

// One cell of a list: a caption of at most 256 characters, an icon, two words for the owner and
// the marks the list draws. Each setter marks the item to be redrawn only when it changes
// something. The list owns its items and keeps their index up to date.
class CHfcCtrlListItem {
public:
    static constexpr int kMaxCaption = 256;

    CHfcCtrlListItem() = default;
    CHfcCtrlListItem(const CHfcCtrlListItem&) = delete;
    CHfcCtrlListItem& operator=(const CHfcCtrlListItem&) = delete;

    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool selected);
    bool IsHold() const { return m_bHold; }
    void SetHold(bool hold);
    bool IsDropTarget() const { return m_bDropTarget; }
    void SetDropTarget(bool target);
    CHfcBmp* GetIcon() const { return m_pIcon; }
    void SetIcon(CHfcBmp* icon);
    // The owner's words 0 and 1.
    int32_t GetUserValue(int i) const { return (i == 0 || i == 1) ? m_aiUser[i] : 0; }
    void SetUserValue(int i, int32_t value);

    // Keeps the first 256 characters; null is the empty caption.
    void SetCaption(const char* text);
    const char* GetCaption() const { return m_sCaption.c_str(); }
    // At most size - 1 characters and the end; null without a buffer.
    char* GetCaption(char* buffer, int size) const;

    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    int GetIndex() const { return m_iIndex; }
    void SetIndex(int index) { m_iIndex = index; }

    // Everything but the dirty mark; the item is then to be redrawn.
    void Assign(const CHfcCtrlListItem& other);

private:
    bool m_bEnabled = true;
    bool m_bVisible = true;
    std::string m_sCaption;
    bool m_bSelected = false;
    int32_t m_aiUser[2] = {0, 0};
    CHfcBmp* m_pIcon = nullptr;
    bool m_bDirty = true;
    int32_t m_iIndex = 0;
    bool m_bHold = false;
    bool m_bDropTarget = false;
};
