#pragma once

#include <vector>

class CHfcWindow;

// The live window objects of the process, the one activated last first. Main thread only.
class CHfcWindowList {
public:
    static void Add(CHfcWindow* window);
    static void Remove(CHfcWindow* window);
    static void BringToFront(CHfcWindow* window);
    static bool IsLive(const CHfcWindow* window);
    static std::vector<CHfcWindow*> FrontToBack();
};
