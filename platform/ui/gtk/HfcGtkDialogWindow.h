#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <utility>

#include "platform/core/HfcEventLoop.h"
#include "platform/ui/HfcDialogWindow.h"

// Text made fit for GTK, which takes UTF-8 only: text from elsewhere (port and file names) may not
// be; cut to at most `maximum` characters when one is given.
std::string HfcGtkValidText(const char* text, int maximum = -1);

// The toolkit's window `window` is, while it is one; else null.
GtkWindow* HfcGtkToplevelOf(void* window);
// The window a toolkit dialog opened over `window` (a GtkWindow*, or null) stands over: the newest
// dialog up, else the window itself (CHfcDialogStack); null when that is no window of the toolkit.
GtkWindow* HfcGtkDialogParentFor(void* window);
// A dialog over `parent` has gone: the parent, when it is still on the screen, gets the keyboard
// back (with no window manager nobody else gives it).
void HfcGtkGiveKeyboardBack(GtkWindow* parent);

// A dialog window built by GtkBuilder. Items are the widgets whose builder id is
// "<signature>-<number>"; buttons and check boxes send the command their signal handler names.
// Changes made by the program never send commands: only the user's actions do.
class CHfcGtkDialogWindow : public CHfcDialogWindow {
public:
    // Takes over the builder's reference.
    CHfcGtkDialogWindow(GtkBuilder* builder, GtkWindow* window);
    ~CHfcGtkDialogWindow() override;

    void* GetPlatformWindow() override { return m_pWindow; }
    void Show() override;
    void Hide() override;
    void SetModal(bool modal) override;
    bool IsModal() const override;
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
    struct tagCommandLink {
        CHfcGtkDialogWindow* window;
        uint32_t command;
    };
    GtkWidget* Find(uint32_t signature, int id);
    static void ConnectSignal(GtkBuilder*, GObject* object, const gchar* signal, const gchar* handler,
                              GObject*, GConnectFlags, gpointer self);
    static void OnCommand(GtkWidget*, gpointer link);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);

    GtkBuilder* m_pBuilder;
    GtkWindow* m_pWindow;
    std::map<std::pair<uint32_t, int>, GtkWidget*> m_mItems;
    CHfcModalRun m_cRun;
    bool m_bRunning = false;
    int m_iQuiet = 0;  // above 0 while the program itself changes an item
};
