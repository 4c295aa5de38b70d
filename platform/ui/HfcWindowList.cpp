/*
 * Keeps the windows of the process as plain pointers it does not own, in one vector where a new
 * window joins at the back and BringToFront moves it to the start.
 */
#include "platform/ui/HfcWindowList.h"

#include <algorithm>

namespace {

std::vector<CHfcWindow*>& Windows() {
    static std::vector<CHfcWindow*> windows;
    return windows;
}

}  // namespace

void CHfcWindowList::Add(CHfcWindow* window) {
    if (IsLive(window)) return;
    try {
        Windows().push_back(window);
    } catch (...) {
    }
}

void CHfcWindowList::Remove(CHfcWindow* window) {
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

void CHfcWindowList::BringToFront(CHfcWindow* window) {
    auto& windows = Windows();
    auto it = std::find(windows.begin(), windows.end(), window);
    // The windows ahead of it move back one place: A B C with C raised becomes C A B.
    if (it != windows.end()) std::rotate(windows.begin(), it, it + 1);
}

bool CHfcWindowList::IsLive(const CHfcWindow* window) {
    const auto& windows = Windows();
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

std::vector<CHfcWindow*> CHfcWindowList::FrontToBack() {
    return Windows();
}
