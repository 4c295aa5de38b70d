#pragma once

#include <vector>

#include "app/screens/T2840MessageBox.h"
#include "platform/ui/headless/HfcHeadlessDialogBackend.h"

// The message keys of the message boxes shown so far, oldest first; -1 for an alert that is no
// message box of the program (the save-changes question, say).
inline std::vector<int> ShownMessageKeys(const CHfcHeadlessDialogBackend& dialogs) {
    std::vector<int> keys;
    for (const auto& alert : dialogs.GetAlerts()) {
        int found = -1;
        for (unsigned key = 0; key < CT2840MessageBox::kNumKeys && found < 0; ++key) {
            if (alert.message == "ZQ7+ Editor" && alert.informative == CT2840MessageBox::GetMessageText(key))
                found = int(key);
        }
        keys.push_back(found);
    }
    return keys;
}
