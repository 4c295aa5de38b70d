#pragma once

#include <string>
#include <vector>

#include "platform/ui/HfcRecentFilesBackend.h"

// The desktop's list of recent files through the toolkit's recent manager: the user's
// recently-used.xbel, which the other programs of the desktop read and write too. Each change is
// written at once, so that a program ending right after it loses none.
class CHfcGtkRecentFiles : public CHfcRecentFilesBackend {
public:
    // False without the toolkit (no display).
    bool Create();

    bool Add(const std::string& path, const std::string& mimeType) override;
    std::vector<tagHfcRecentFile> List() override;
    bool Remove(const std::string& path) override;

private:
    // The toolkit's default manager, made at the list's first use: making it reads the toolkit's
    // settings and theme, which the start would otherwise wait for before its first frame.
    void* Manager();

    void* m_pManager = nullptr;  // which the toolkit keeps
};
