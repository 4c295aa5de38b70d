/*
 * Puts blocks on the desktop's CLIPBOARD selection and keeps their bytes in m_mStore, which
 * answers the program's own reads as well as the toolkit's requests in OnGet. SetData claims the
 * selection first and fills the store after; the two must agree, so a failure of either drops
 * both. Reads first pass through OwnsSelection, which throws the store away once the selection has
 * gone to another owner. The toolkit's callbacks get m_pOwner and find this object through the
 * data attached to it.
 */
#include "platform/ui/gtk/HfcGtkClipboard.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/ui/HfcClipboardTypeRegistry.h"
#include "platform/ui/gtk/HfcGtkMainThread.h"

namespace {

// Blocks larger than this are not put on the clipboard: no block of the program comes near it.
constexpr int32_t kMaxBlock = 64 * 1024 * 1024;

}  // namespace

CHfcGtkClipboard::~CHfcGtkClipboard() {
    // The link goes first: the clear below makes the toolkit call OnClear, which then finds null
    // and leaves the members alone.
    if (m_pOwner) g_object_set_data(m_pOwner, "zq7-clipboard", nullptr);
    if (m_pClipboard && m_bOwner && gtk_clipboard_get_owner(m_pClipboard) == m_pOwner)
        gtk_clipboard_clear(m_pClipboard);
    if (m_pOwner) g_object_unref(m_pOwner);
}

bool CHfcGtkClipboard::Create() {
    if (!HfcGtkInit()) return false;
    m_pClipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // The toolkit wants a GObject as owner and this class is none, so a bare one stands in and
    // carries the pointer back.
    m_pOwner = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_set_data(m_pOwner, "zq7-clipboard", this);
    return m_pClipboard != nullptr;
}

// The flag alone may be stale, so the toolkit's present owner is compared with ours before the
// store is trusted for a read.
bool CHfcGtkClipboard::OwnsSelection() {
    if (!m_pClipboard || !HfcGtkIsMainThread()) return false;
    if (m_bOwner && gtk_clipboard_get_owner(m_pClipboard) != m_pOwner) {
        // Another program took the selection without our being told yet.
        m_bOwner = false;
        m_mStore.Empty();
    }
    return m_bOwner;
}

bool CHfcGtkClipboard::IsFormatAvailable(uint32_t type) {
    return OwnsSelection() && m_mStore.IsFormatAvailable(type);
}

int32_t CHfcGtkClipboard::GetSize(uint32_t type) {
    return OwnsSelection() ? m_mStore.GetSize(type) : 0;
}

bool CHfcGtkClipboard::GetData(uint32_t type, void* buffer, int32_t size) {
    return OwnsSelection() && m_mStore.GetData(type, buffer, size);
}

bool CHfcGtkClipboard::Empty() {
    if (!m_pClipboard || !HfcGtkIsMainThread()) return false;
    if (OwnsSelection()) gtk_clipboard_clear(m_pClipboard);
    m_bOwner = false;
    return m_mStore.Empty();
}

bool CHfcGtkClipboard::SetData(uint32_t type, const void* data, int32_t size) {
    // A block of size 0 may come with a null pointer; a larger one may not.
    if (!m_pClipboard || !HfcGtkIsMainThread() || size < 0 || size > kMaxBlock || (size > 0 && !data))
        return false;
    const std::string name = CHfcClipboardTypeRegistry::GetName(type);
    if (name.empty()) return false;
    // The type number travels as the target's info, so OnGet gets it back and needs no lookup by
    // name.
    GtkTargetEntry target = {const_cast<gchar*>(name.c_str()), 0, type};
    // The old contents' clear comes while the new ones are set: it must not empty the store.
    m_bSetting = true;
    const bool set =
        gtk_clipboard_set_with_owner(m_pClipboard, &target, 1, reinterpret_cast<GtkClipboardGetFunc>(&OnGet),
                                     reinterpret_cast<GtkClipboardClearFunc>(&OnClear), m_pOwner);
    m_bSetting = false;
    if (!set || !m_mStore.SetData(type, data, size)) {
        if (set) gtk_clipboard_clear(m_pClipboard);
        m_bOwner = false;
        m_mStore.Empty();
        return false;
    }
    m_bOwner = true;
    return true;
}

void CHfcGtkClipboard::OnGet(GtkClipboard*, void* selection, unsigned int info, void* owner) {
    auto* self = static_cast<CHfcGtkClipboard*>(g_object_get_data(G_OBJECT(owner), "zq7-clipboard"));
    if (!self) return;
    const int32_t size = self->m_mStore.GetSize(info);
    std::vector<unsigned char> bytes;
    // An exception must not pass through the toolkit's C code; without bytes set, the request is
    // simply answered with no data.
    try {
        bytes.resize(size_t(size));
    } catch (...) {
        return;
    }
    if (size > 0 && !self->m_mStore.GetData(info, bytes.data(), size)) return;
    auto* data = static_cast<GtkSelectionData*>(selection);
    // Format 8 says the units are single bytes, so the length is the size itself.
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, bytes.data(), size);
}

void CHfcGtkClipboard::OnClear(GtkClipboard*, void* owner) {
    auto* self = static_cast<CHfcGtkClipboard*>(g_object_get_data(G_OBJECT(owner), "zq7-clipboard"));
    if (!self || self->m_bSetting) return;
    self->m_bOwner = false;
    self->m_mStore.Empty();
}
