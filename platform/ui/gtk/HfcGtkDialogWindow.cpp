/*
 * Runs one dialog window made by GtkBuilder. The constructor files each widget whose name parses
 * as an item under its signature and id, and the item methods find it again by that pair. Signals
 * named in the description arrive at OnCommand, which passes the command number to the listener
 * unless m_iQuiet is above 0, as it is while a setter changes an item. Show and Hide keep the
 * dialog's entry in CHfcDialogStack, and RunModal nests the program's event loop until EndModal
 * ends it for the same m_cRun. The free functions at the top prepare text and check window
 * pointers for the dialogs.
 */
#include "platform/ui/gtk/HfcGtkDialogWindow.h"

#include <cstdio>
#include <string>

#include "platform/core/HfcBackends.h"
#include "platform/ui/HfcDialogDescription.h"
#include "platform/ui/gtk/HfcGtkDialogBackend.h"

namespace {

// The key under which a progress bar keeps its whole value. Reading it back from the fraction
// could lose one: 29 is stored as 0.29, and 0.29 * 100 cut to an integer gives 28.
const char kProgressValue[] = "zq7-progress-value";

// Runs the program's own change of an item without reporting it as the user's.
class CQuiet {
public:
    // A count rather than a flag, so that quiet stretches may nest: 0, 1, 2, 1, 0, with reporting
    // back only at the last step.
    explicit CQuiet(int& counter) : m_rCounter(counter) { ++m_rCounter; }
    ~CQuiet() { --m_rCounter; }

private:
    int& m_rCounter;
};

}  // namespace

// The maximum counts characters, not bytes, and a negative one means no limit. The text is made
// valid first, since the counting functions need valid UTF-8. With "aéb" and a maximum of 2, the
// pointer to the third character lies 3 bytes in, and the result is "aé", never half a character.
std::string HfcGtkValidText(const char* text, int maximum) {
    if (!text) return "";
    gchar* valid = g_utf8_make_valid(text, -1);
    std::string result = valid;
    g_free(valid);
    if (maximum >= 0 && g_utf8_strlen(result.c_str(), -1) > maximum) {
        result.resize(size_t(g_utf8_offset_to_pointer(result.c_str(), maximum) - result.c_str()));
    }
    return result;
}

GtkWindow* HfcGtkToplevelOf(void* window) {
    if (!window) return nullptr;
    // Looked up among the toolkit's windows rather than asked of the pointer: it may have gone
    // meanwhile, or be no window of the toolkit at all.
    GList* all = gtk_window_list_toplevels();
    GList* found = g_list_find(all, window);
    g_list_free(all);
    // The list is freed by now, so found is only tested for null and not followed.
    return found ? GTK_WINDOW(window) : nullptr;
}

GtkWindow* HfcGtkDialogParentFor(void* window) {
    return HfcGtkToplevelOf(CHfcDialogStack::ParentFor(window));
}

// The parent may have been closed while the dialog was up, hence the second lookup. A hidden one
// is left alone, because presenting a window would also show it.
void HfcGtkGiveKeyboardBack(GtkWindow* parent) {
    GtkWindow* window = HfcGtkToplevelOf(parent);
    if (window && gtk_widget_get_visible(GTK_WIDGET(window))) gtk_window_present(window);
}

CHfcGtkDialogWindow::CHfcGtkDialogWindow(GtkBuilder* builder, GtkWindow* window)
    : m_pBuilder(builder), m_pWindow(window) {
    GSList* objects = gtk_builder_get_objects(builder);
    for (GSList* o = objects; o; o = o->next) {
        // A description may also hold objects that are no widgets, such as list models; they have
        // no item name to read.
        if (!GTK_IS_WIDGET(o->data)) continue;
        uint32_t signature = 0;
        int id = 0;
        if (CHfcDialogDescription::ParseItemName(gtk_buildable_get_name(GTK_BUILDABLE(o->data)), &signature,
                                                 &id)) {
            // Should two names parse to the same pair, the later one in the list stands.
            m_mItems[{signature, id}] = GTK_WIDGET(o->data);
        }
    }
    g_slist_free(objects);
    // Calls ConnectSignal once for each signal handler in the description, before the constructor
    // returns.
    gtk_builder_connect_signals_full(builder, ConnectSignal, this);
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
}

CHfcGtkDialogWindow::~CHfcGtkDialogWindow() {
    // The stack's entry calls back into this object, so the run is ended and the entry removed
    // before anything is taken down.
    EndModal();
    Hide();
    // Signals still connected must not reach a window that is gone.
    g_signal_handlers_disconnect_by_data(m_pWindow, this);
    // The command handlers carry a tagCommandLink as their data, not this object, so the call
    // above misses them and they are matched by function. The builder still holds its reference to
    // the widgets here, which is why it is released last.
    for (auto& item : m_mItems)
        g_signal_handlers_disconnect_matched(item.second, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                             reinterpret_cast<gpointer>(OnCommand), nullptr);
    // The toolkit keeps a reference of its own to a toplevel window, so releasing the builder
    // alone would not make it go.
    gtk_widget_destroy(GTK_WIDGET(m_pWindow));
    g_object_unref(m_pBuilder);
}

// The handler's name is no function but a command in text form; one that does not parse is left
// unconnected. OnCommand takes just the widget and the data, so it fits signals without arguments
// of their own.
void CHfcGtkDialogWindow::ConnectSignal(GtkBuilder*, GObject* object, const gchar* signal,
                                        const gchar* handler, GObject*, GConnectFlags, gpointer self) {
    uint32_t command = 0;
    if (!CHfcDialogDescription::ParseCommand(handler, &command)) return;
    // The link belongs to the connection: the notify function below deletes it when the handler is
    // disconnected or its object goes.
    auto* link = new tagCommandLink{static_cast<CHfcGtkDialogWindow*>(self), command};
    g_signal_connect_data(
        object, signal, G_CALLBACK(OnCommand), link,
        [](gpointer data, GClosure*) { delete static_cast<tagCommandLink*>(data); }, GConnectFlags(0));
}

void CHfcGtkDialogWindow::OnCommand(GtkWidget*, gpointer data) {
    auto* link = static_cast<tagCommandLink*>(data);
    CHfcGtkDialogWindow* self = link->window;
    if (self->m_iQuiet == 0 && self->m_pListener) self->m_pListener->OnHfcDialogCommand(link->command);
}

// Any other answer than TRUE would let the toolkit destroy the window while m_pWindow and m_mItems
// still point into it.
gboolean CHfcGtkDialogWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* window = static_cast<CHfcGtkDialogWindow*>(self);
    if (window->m_pListener) window->m_pListener->OnHfcDialogCloseBox();
    return TRUE;  // the owner decides whether the window goes
}

// Answers null for a wrong thread as for an unknown item, so the null test in the item methods
// covers both.
GtkWidget* CHfcGtkDialogWindow::Find(uint32_t signature, int id) {
    if (!CHfcGtkDialogBackend::IsMainThread()) return nullptr;
    auto it = m_mItems.find({signature, id});
    return it == m_mItems.end() ? nullptr : it->second;
}

void CHfcGtkDialogWindow::Show() {
    if (!CHfcGtkDialogBackend::IsMainThread()) return;
    // Transient for its parent: the window manager keeps it above and places it over the parent.
    gtk_window_set_transient_for(m_pWindow, HfcGtkToplevelOf(GetParentWindow()));
    gtk_widget_show(GTK_WIDGET(m_pWindow));
    gtk_window_present(m_pWindow);
    // The entry captures this object, so it must be removed before the object goes; Hide does
    // that, also from the destructor.
    CHfcDialogStack::Push(m_pWindow, [this] { Dismiss(); });
}

void CHfcGtkDialogWindow::Hide() {
    if (!CHfcGtkDialogBackend::IsMainThread()) return;
    // Comes before the test for visibility, so that a window already hidden by other means still
    // leaves the stack.
    CHfcDialogStack::Remove(m_pWindow);
    // A second Hide, such as the destructor's after the program's own, stops here and does not
    // pull the keyboard to the parent again.
    if (!gtk_widget_get_visible(GTK_WIDGET(m_pWindow))) return;
    gtk_widget_hide(GTK_WIDGET(m_pWindow));
    HfcGtkGiveKeyboardBack(gtk_window_get_transient_for(m_pWindow));
}

void CHfcGtkDialogWindow::SetModal(bool modal) {
    if (CHfcGtkDialogBackend::IsMainThread()) gtk_window_set_modal(m_pWindow, modal);
}

bool CHfcGtkDialogWindow::IsModal() const {
    return gtk_window_get_modal(m_pWindow);
}

void CHfcGtkDialogWindow::SetTitle(const char* title) {
    if (CHfcGtkDialogBackend::IsMainThread())
        gtk_window_set_title(m_pWindow, HfcGtkValidText(title, 255).c_str());
}

void CHfcGtkDialogWindow::RunModal() {
    CHfcEventLoop* loop = HfcGetEventLoop();
    // A run already going on is not nested in itself: the second call returns at once.
    if (!CHfcGtkDialogBackend::IsMainThread() || !loop || m_bRunning) return;
    // The toolkit's modal state is forced on for the run only, then put back to what SetModal had
    // left.
    const bool wasModal = IsModal();
    gtk_window_set_modal(m_pWindow, TRUE);
    // The program's own loop runs nested, so its timers and posted events go on meanwhile; an end
    // asked for before the run (from the dialog's initialisation) ends it at once.
    m_bRunning = true;
    loop->RunModal(m_cRun);
    m_bRunning = false;
    gtk_window_set_modal(m_pWindow, wasModal);
}

void CHfcGtkDialogWindow::EndModal() {
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->EndModal(m_cRun);
}

// The order matters: a toggle button is also a button to the toolkit, so the wider test must come
// second. Radio buttons count as toggle buttons and are reported as check boxes.
EHfcDialogItemKind CHfcGtkDialogWindow::GetItemKind(uint32_t signature, int id) {
    GtkWidget* w = Find(signature, id);
    if (!w) return EHfcDialogItemKind::kNone;
    if (GTK_IS_TOGGLE_BUTTON(w)) return EHfcDialogItemKind::kCheckBox;
    if (GTK_IS_BUTTON(w)) return EHfcDialogItemKind::kPushButton;
    if (GTK_IS_PROGRESS_BAR(w)) return EHfcDialogItemKind::kProgressBar;
    if (GTK_IS_LABEL(w)) return EHfcDialogItemKind::kStaticText;
    if (GTK_IS_ENTRY(w)) return EHfcDialogItemKind::kEditText;
    if (GTK_IS_COMBO_BOX_TEXT(w)) return EHfcDialogItemKind::kPopupMenu;
    return EHfcDialogItemKind::kOther;
}

// True means that the item exists; a kind without text is left as it is. Setting an entry's text
// emits its change signal, which the quiet scope keeps from the listener.
bool CHfcGtkDialogWindow::SetItemText(uint32_t signature, int id, const char* text) {
    GtkWidget* w = Find(signature, id);
    if (!w) return false;
    CQuiet quiet(m_iQuiet);
    const std::string valid = HfcGtkValidText(text);
    if (GTK_IS_LABEL(w)) {
        gtk_label_set_text(GTK_LABEL(w), valid.c_str());
    } else if (GTK_IS_BUTTON(w)) {
        gtk_button_set_label(GTK_BUTTON(w), valid.c_str());
    } else if (GTK_IS_ENTRY(w)) {
        gtk_entry_set_text(GTK_ENTRY(w), valid.c_str());
    } else if (GTK_IS_WINDOW(w)) {
        gtk_window_set_title(GTK_WINDOW(w), valid.c_str());
    }
    return true;
}

bool CHfcGtkDialogWindow::GetItemText(uint32_t signature, int id, char* buffer, int size) {
    GtkWidget* w = Find(signature, id);
    if (!w || !buffer || size <= 0) return false;
    const char* text = nullptr;
    if (GTK_IS_LABEL(w)) {
        text = gtk_label_get_text(GTK_LABEL(w));
    } else if (GTK_IS_BUTTON(w)) {
        text = gtk_button_get_label(GTK_BUTTON(w));
    } else if (GTK_IS_ENTRY(w)) {
        text = gtk_entry_get_text(GTK_ENTRY(w));
    }
    // The size is in bytes and includes the closing zero: "Save" read into 4 bytes comes back as
    // "Sav". A kind without text gives an empty string.
    std::snprintf(buffer, size_t(size), "%s", text ? text : "");
    return true;
}

// Values outside 0 to GetItemMaximum are clipped, not refused. A pop-up menu counts from 1 where
// the toolkit counts from 0: with three entries, 2 selects index 1, 9 is clipped to 3 and selects
// index 2, and 0 gives index -1, no selection. A progress bar given 150 stands at 100, the
// fraction 1.0.
bool CHfcGtkDialogWindow::SetItemValue(uint32_t signature, int id, int16_t value) {
    GtkWidget* w = Find(signature, id);
    if (!w) return false;
    CQuiet quiet(m_iQuiet);
    const int maximum = GetItemMaximum(signature, id);
    const int clipped = value < 0 ? 0 : value > maximum ? maximum : value;
    if (GTK_IS_TOGGLE_BUTTON(w)) {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), clipped != 0);
    } else if (GTK_IS_PROGRESS_BAR(w)) {
        g_object_set_data(G_OBJECT(w), kProgressValue, GINT_TO_POINTER(clipped));
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w), clipped / 100.0);
    } else if (GTK_IS_COMBO_BOX(w)) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(w), clipped - 1);
    }
    return true;
}

int16_t CHfcGtkDialogWindow::GetItemValue(uint32_t signature, int id) {
    GtkWidget* w = Find(signature, id);
    if (!w) return 0;
    if (GTK_IS_TOGGLE_BUTTON(w)) return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w)) ? 1 : 0;
    if (GTK_IS_PROGRESS_BAR(w))
        return int16_t(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), kProgressValue)));
    // With nothing selected the toolkit answers -1, which becomes 0 and so matches what
    // SetItemValue takes for no selection.
    if (GTK_IS_COMBO_BOX(w)) return int16_t(gtk_combo_box_get_active(GTK_COMBO_BOX(w)) + 1);
    return 0;
}

int CHfcGtkDialogWindow::GetItemMaximum(uint32_t signature, int id) {
    GtkWidget* w = Find(signature, id);
    if (!w) return 0;
    if (GTK_IS_TOGGLE_BUTTON(w)) return 1;
    if (GTK_IS_PROGRESS_BAR(w)) return 100;
    if (GTK_IS_COMBO_BOX(w)) {
        GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(w));
        // A null iterator asks for the count of the top rows, which are the menu's entries.
        return model ? gtk_tree_model_iter_n_children(model, nullptr) : 0;
    }
    return 0;
}

// The entry goes to the end, so its value is the new maximum: added to a menu of two, it is chosen
// by 3.
bool CHfcGtkDialogWindow::AddMenuItem(uint32_t signature, int id, const char* text) {
    GtkWidget* w = Find(signature, id);
    if (!w || !GTK_IS_COMBO_BOX_TEXT(w)) return false;
    CQuiet quiet(m_iQuiet);
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(w), HfcGtkValidText(text).c_str());
    return true;
}

bool CHfcGtkDialogWindow::ClearMenu(uint32_t signature, int id) {
    GtkWidget* w = Find(signature, id);
    if (!w || !GTK_IS_COMBO_BOX_TEXT(w)) return false;
    // Removing the entries also drops the selection, and the change signal of that must not pass
    // for the user's choice.
    CQuiet quiet(m_iQuiet);
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(w));
    return true;
}

bool CHfcGtkDialogWindow::SetItemEnable(uint32_t signature, int id, bool enable) {
    GtkWidget* w = Find(signature, id);
    if (!w) return false;
    gtk_widget_set_sensitive(w, enable);
    return true;
}

// Tells the item's own setting, even if a container round it is disabled. An unknown item counts
// as disabled.
bool CHfcGtkDialogWindow::GetItemEnable(uint32_t signature, int id) {
    GtkWidget* w = Find(signature, id);
    return w && gtk_widget_get_sensitive(w);
}

// True says that the item was found, not that it took the focus, which a widget that cannot be
// focused does not.
bool CHfcGtkDialogWindow::SetFocus(uint32_t signature, int id) {
    GtkWidget* w = Find(signature, id);
    if (!w) return false;
    gtk_widget_grab_focus(w);
    return true;
}

// Climbs from the focused widget through its parents, and the first that is an item wins. Either
// pointer may be null, and both targets stay untouched when false is returned.
bool CHfcGtkDialogWindow::GetFocus(uint32_t* signature, int* id) {
    if (!CHfcGtkDialogBackend::IsMainThread()) return false;
    // The focus may sit on a part of an item (the button inside a pop-up menu).
    for (GtkWidget* w = gtk_window_get_focus(m_pWindow); w; w = gtk_widget_get_parent(w)) {
        for (const auto& item : m_mItems) {
            if (item.second != w) continue;
            if (signature) *signature = item.first.first;
            if (id) *id = item.first.second;
            return true;
        }
    }
    return false;
}
