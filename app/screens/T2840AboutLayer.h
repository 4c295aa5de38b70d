#pragma once

#include "framework/ui/EfWindowLayer.h"

class CEfWindow;

#if defined(__clang__)
#pragma clang diagnostic push
// The layer is always made over the whole About window: this Create hides the framework's.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// The About window's one layer: the picture "BG_About" with the program's version and its legal
// notice written over it in white.
class CT2840AboutLayer : public CEfWindowLayer {
public:
    // The layer's (and the window's) size.
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 300;
    // The legal notice, one line.
    static constexpr const char* kNotice = "Copyright (c) The ZQ7+ Editor authors";

    CT2840AboutLayer() = default;
    ~CT2840AboutLayer() override = default;

    // Takes "BG_About" as background and makes the layer over the whole window, its background
    // drawn at the next tick. OnCreate writes the texts. False when the layer could not be made.
    bool Create(CEfWindow* window);
    // The two texts, "VersionInfo" right-aligned and "CopyrightInfo" centred, with their words.
    bool OnCreate() override;
    // The two texts are labels.
    bool DescribeControl(CHfcControl* control, tagHfcAccessible* out) override;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
