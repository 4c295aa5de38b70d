#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/HfcFourCC.h"

class CHfcMenu;

// The File menu's Open Recent: the newest all-data files of the desktop's list of recent files,
// which the editor adds each all-data file it opens or saves to (so the other programs of the
// desktop show them too), and Clear Recent, which takes the all-data files off that list.
class CT2840RecentFiles {
public:
    // The most files the menu shows.
    static constexpr int kMaxShown = 10;
    // The desktop's type of an all-data file, as the program's file types declare it.
    static constexpr const char* kMimeType = "application/x-zq7-all-data";
    // The command of Clear Recent; the file items' are OpenCommand(0) to OpenCommand(kMaxShown - 1).
    static constexpr uint32_t kClearCommand = HfcFourCC("Zrcl");
    static uint32_t OpenCommand(int index);
    // The index of a file item's command; -1 for any other command.
    static int IndexOfCommand(uint32_t command);

    // One file the menu shows: its path and its item's text, its name (with its folder beside it
    // when another file shown has the same name).
    struct tagEntry {
        std::string m_sPath;
        std::string m_sLabel;
    };

    // The editor opened or saved the all-data file at path.
    void Note(const std::string& path);
    // The files to show now: the all-data files of the list (by their extension), the newest first,
    // those that are gone left out, at most kMaxShown.
    std::vector<tagEntry> Entries() const;
    // Takes every all-data file off the desktop's list, and nothing else.
    void Clear();
    // Shows Entries() in the Open Recent menu of the bar (the menu that holds Clear Recent), above
    // its separator; Open Recent and Clear Recent are enabled only while there is a file to show.
    // The menu's items are changed only when what they show changes.
    void UpdateMenu(CHfcMenu* bar);
    // The file of the item the command belongs to, as the menu last showed it; empty for none.
    std::string PathOfCommand(uint32_t command) const;

private:
    std::vector<tagEntry> m_aShown;
};
