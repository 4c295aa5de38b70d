/*
 * Filters the desktop's recent-files list down to all-data files and mirrors the result in a menu.
 * UpdateMenu takes a snapshot from Entries into m_aShown and gives each row a command numbered by
 * its position. PathOfCommand turns such a command back into a path from that same snapshot, so it
 * finds nothing before the first UpdateMenu. The desktop list is fetched anew on each use, and
 * without one nothing is noted, listed or cleared.
 */
#include "app/shell/T2840RecentFiles.h"

#include <cstdlib>
#include <functional>

#include "app/data/T2840AllDataIO.h"
#include "app/screens/T2840MessageBox.h"
#include "framework/data/EfFileIO.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcLocalizedString.h"
#include "platform/ui/HfcMenu.h"
#include "platform/ui/HfcRecentFilesBackend.h"

namespace {

bool IsAllDataFile(const std::string& path) {
    return CT2840AllDataIO::CheckExtension(ExtractFileName(path.c_str()).c_str());
}

// The folder of the file as the user reads it: the home folder as "~".
std::string FolderShown(const std::string& path) {
    // With HOME as /home/u, "/home/u/songs/a" gives "~/songs", while "/home/u2/a" keeps "/home/u2"
    // because the character after the match must be a slash. A path without a slash gives an empty
    // folder, and the root stays "/".
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (folder.size() > 1) folder.pop_back();
    const char* home = std::getenv("HOME");
    const std::string h = home ? home : "";
    if (h.size() > 1 && folder.compare(0, h.size(), h) == 0 &&
        (folder.size() == h.size() || folder[h.size()] == '/'))
        folder.replace(0, h.size(), "~");
    return folder;
}

// The item of the menu, or of a menu below it, that opens sub: its menu and index.
bool FindParentItem(CHfcMenu* menu, const CHfcMenu* sub, CHfcMenu** parent, int* index) {
    for (int i = 0; i < menu->GetNumItems(); ++i) {
        CHfcMenu* below = menu->GetSubMenu(i);
        if (!below) continue;
        if (below == sub) {
            *parent = menu;
            *index = i;
            return true;
        }
        if (FindParentItem(below, sub, parent, index)) return true;
    }
    return false;
}

}  // namespace

uint32_t CT2840RecentFiles::OpenCommand(int index) {
    return HfcFourCC("Zro0") + uint32_t(index);
}

int CT2840RecentFiles::IndexOfCommand(uint32_t command) {
    const uint32_t first = OpenCommand(0);
    // OpenCommand(0) gives 0 and OpenCommand(9) gives 9; one further is already -1.
    return command >= first && command < first + uint32_t(kMaxShown) ? int(command - first) : -1;
}

void CT2840RecentFiles::Note(const std::string& path) {
    CHfcRecentFilesBackend* list = HfcGetRecentFilesBackend();
    if (list && !path.empty() && IsAllDataFile(path)) list->Add(path, kMimeType);
}

std::vector<CT2840RecentFiles::tagEntry> CT2840RecentFiles::Entries() const {
    std::vector<tagEntry> entries;
    CHfcRecentFilesBackend* list = HfcGetRecentFilesBackend();
    if (!list) return entries;
    for (const tagHfcRecentFile& file : list->List()) {
        // Only kept files count towards the limit, so skipped ones don't use up a row.
        if (int(entries.size()) == kMaxShown) break;
        if (!IsAllDataFile(file.m_sPath) || !CHfcFile::IsReadable(file.m_sPath.c_str())) continue;
        entries.push_back({file.m_sPath, ExtractFileName(file.m_sPath.c_str())});
    }
    std::string format;
    if (!HfcCopyLocalizedString("RecentFileInFolder", &format)) format = "%1 — %2";
    // Equal names are all marked before a label is rewritten: rewriting during the comparison
    // would hide a third file of the same name.
    std::vector<bool> alike(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].m_sLabel == entries[j].m_sLabel) alike[i] = alike[j] = true;
    for (size_t i = 0; i < entries.size(); ++i)
        if (alike[i])
            entries[i].m_sLabel =
                CT2840MessageBox::FillText(format, {entries[i].m_sLabel, FolderShown(entries[i].m_sPath)});
    return entries;
}

void CT2840RecentFiles::Clear() {
    CHfcRecentFilesBackend* list = HfcGetRecentFilesBackend();
    if (!list) return;
    for (const tagHfcRecentFile& file : list->List())
        if (IsAllDataFile(file.m_sPath)) list->Remove(file.m_sPath);
}

void CT2840RecentFiles::UpdateMenu(CHfcMenu* bar) {
    if (!bar) return;
    CHfcMenu* menu = nullptr;
    int clear = -1;
    bar->ForEachCommand(kClearCommand, [&](CHfcMenu* m, int i) {
        if (menu) return;
        menu = m;
        clear = i;
    });
    if (!menu) return;
    // Replaced even when the rows stay as they are, so a command leads to the new path behind an
    // unchanged label.
    m_aShown = Entries();
    // The files' items are those above the separator before Clear Recent.
    const tagHfcMenuItem* before = menu->GetItem(clear - 1);
    const int shown = before && before->m_bSeparator ? clear - 1 : clear;
    bool same = shown == int(m_aShown.size());
    // Differing counts have already made same false, which keeps the index within m_aShown.
    for (int i = 0; same && i < shown; ++i)
        same = menu->GetItem(i)->m_sText == m_aShown[size_t(i)].m_sLabel &&
               menu->GetItemCommand(i) == OpenCommand(i);
    if (!same) {
        // From the last to the first, so that the indexes still to be deleted don't shift.
        for (int i = shown - 1; i >= 0; --i) menu->DeleteItem(i);
        for (size_t i = 0; i < m_aShown.size(); ++i)
            menu->InsertItem(int(i), int(OpenCommand(int(i))), m_aShown[i].m_sLabel.c_str(), 0);
    }
    const bool any = !m_aShown.empty();
    // Clear Recent has moved with the rows: going from three files to two, with a separator, takes
    // it from index 4 to 2 + 1 = 3.
    menu->EnableItem(int(m_aShown.size()) + (shown < clear ? 1 : 0), any);
    CHfcMenu* parent = nullptr;
    int item = -1;
    if (FindParentItem(bar, menu, &parent, &item)) parent->EnableItem(item, any);
}

std::string CT2840RecentFiles::PathOfCommand(uint32_t command) const {
    const int index = IndexOfCommand(command);
    // The snapshot may hold fewer than kMaxShown files, so a valid command can still have no
    // entry.
    return index >= 0 && size_t(index) < m_aShown.size() ? m_aShown[size_t(index)].m_sPath : std::string();
}
