// A listener of a platform window that takes no part in what the window hears: paints, mouse and
// keys go unanswered. A test or a measurement overrides only what it looks at.
#pragma once

#include <vector>

#include "platform/ui/HfcWindowBackend.h"

class CQuietWindowListener : public CHfcPlatformWindowListener {
public:
    void OnPlatformPaint() override {}
    void OnPlatformActivated(bool) override {}
    bool OnPlatformCloseRequest() override { return false; }
    void OnPlatformMoved(int, int) override {}
    bool OnPlatformMouse(const tagHfcMouseEvent&) override { return false; }
    bool OnPlatformKey(const tagHfcKeyEvent&) override { return false; }
    void OnPlatformGrabBroken() override {}
    int OnPlatformDrag(int, const std::vector<tagHfcDragRecord>&, int, int, int) override { return 0; }
    int OnPlatformDrop(const std::vector<tagHfcDragRecord>&, int, int, int) override { return 0; }
    void OnPlatformDisposed() override {}
};
