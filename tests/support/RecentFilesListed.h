#pragma once

#include <glib.h>

#include <string>

// A file's entry in the desktop's list of recent files (recently-used.xbel), read as another
// program reads it: its type, and the command the program named registered to open it.
struct tagListedRecentFile {
    bool listed = false;
    std::string type;
    std::string exec;  // with the file's URI in place
};

inline tagListedRecentFile ListedRecentFile(const std::string& path, const char* program = "zq7-editor") {
    const std::string xbel = std::string(g_get_user_data_dir()) + "/recently-used.xbel";
    tagListedRecentFile entry;
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (g_bookmark_file_load_from_file(bookmarks, xbel.c_str(), nullptr) &&
        g_bookmark_file_has_item(bookmarks, uri)) {
        entry.listed = true;
        gchar* mime = g_bookmark_file_get_mime_type(bookmarks, uri, nullptr);
        entry.type = mime ? mime : "";
        g_free(mime);
        gchar* exec = nullptr;
        if (g_bookmark_file_get_application_info(bookmarks, uri, program, &exec, nullptr, nullptr, nullptr))
            entry.exec = exec;
        g_free(exec);
    }
    g_free(uri);
    g_bookmark_file_free(bookmarks);
    return entry;
}
