/*
 * Collects the pictures that load into one set for the window, whose icon stays as it was when
 * none does.
 */
#include "app/screens/T2840WindowIcon.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcWindow.h"

void T2840SetWindowIcon(CHfcWindow* window) {
    if (!window) return;
    static const int kSizes[] = {16, 24, 32, 48, 64, 128};
    std::vector<std::unique_ptr<CHfcBmp>> pictures;
    // Borrowed pointers; pictures owns the objects and must outlive the SetIcon call.
    std::vector<const CHfcBmp*> shown;
    for (int size : kSizes) {
        auto picture = std::make_unique<CHfcBmp>();
        if (!picture->LoadPNG(("AppIcon" + std::to_string(size)).c_str(), nullptr, 0)) continue;
        shown.push_back(picture.get());
        pictures.push_back(std::move(picture));
    }
    // The window system keeps its own copy.
    if (!shown.empty()) window->SetIcon(shown);
}
