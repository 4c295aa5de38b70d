#include "platform/ui/gtk/HfcGtkRecentFiles.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcWindowBackend.h"
#include "platform/ui/gtk/HfcGtkMainThread.h"

namespace {

// The file's URI, its path made whole first; empty when it has none (an empty path names no file,
// not the current folder).
std::string UriOf(const std::string& path) {
    if (path.empty()) return "";
    gchar* whole = g_canonicalize_filename(path.c_str(), nullptr);
    gchar* uri = g_filename_to_uri(whole, nullptr, nullptr);
    std::string out = uri ? uri : "";
    g_free(uri);
    g_free(whole);
    return out;
}

// The manager writes its file when it hears of its own change, which it otherwise tells a moment
// later from the loop: told now, it writes now.
void WriteNow(GtkRecentManager* manager) {
    g_signal_emit_by_name(manager, "changed");
}

}  // namespace

bool CHfcGtkRecentFiles::Create() {
    return HfcGtkInit();
}

void* CHfcGtkRecentFiles::Manager() {
    if (!m_pManager) m_pManager = gtk_recent_manager_get_default();
    return m_pManager;
}

bool CHfcGtkRecentFiles::Add(const std::string& path, const std::string& mimeType) {
    auto* manager = static_cast<GtkRecentManager*>(Manager());
    const std::string uri = UriOf(path);
    if (!manager || uri.empty()) return false;
    // The program that added it opens it again: the desktop shows its name and runs it so.
    const std::string name =
        HfcGetApplicationName().empty() ? std::string(HfcGetProgramName()) : HfcGetApplicationName();
    const std::string exec = std::string(HfcGetProgramName()) + " %u";
    GtkRecentData data = {};
    data.mime_type = const_cast<gchar*>(mimeType.c_str());
    data.app_name = const_cast<gchar*>(name.c_str());
    data.app_exec = const_cast<gchar*>(exec.c_str());
    if (!gtk_recent_manager_add_full(manager, uri.c_str(), &data)) return false;
    WriteNow(manager);
    return true;
}

std::vector<tagHfcRecentFile> CHfcGtkRecentFiles::List() {
    std::vector<tagHfcRecentFile> files;
    auto* manager = static_cast<GtkRecentManager*>(Manager());
    if (!manager) return files;
    GList* items = gtk_recent_manager_get_items(manager);
    for (GList* i = items; i; i = i->next) {
        auto* info = static_cast<GtkRecentInfo*>(i->data);
        if (!gtk_recent_info_is_local(info)) continue;
        gchar* path = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr);
        if (path) {
            const char* type = gtk_recent_info_get_mime_type(info);
            files.push_back({path, type ? type : "", int64_t(gtk_recent_info_get_modified(info))});
            g_free(path);
        }
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
    std::stable_sort(files.begin(), files.end(), [](const tagHfcRecentFile& a, const tagHfcRecentFile& b) {
        return a.m_iTime > b.m_iTime;
    });
    return files;
}

bool CHfcGtkRecentFiles::Remove(const std::string& path) {
    auto* manager = static_cast<GtkRecentManager*>(Manager());
    const std::string uri = UriOf(path);
    if (!manager || uri.empty()) return false;
    GError* error = nullptr;
    const bool removed = gtk_recent_manager_remove_item(manager, uri.c_str(), &error);
    if (error) {
        HfcDebugPrintf("recent files: %s not taken off: %s", path.c_str(), error->message);
        g_error_free(error);
    }
    if (removed) WriteNow(manager);
    return removed;
}
