#pragma once

#include <string>

#include "framework/ui/EfWindow.h"

class CT2840AboutLayer;

#if defined(__clang__)
#pragma clang diagnostic push
// The window is always made at its one size in the middle of the display: this Create hides the
// framework's.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// The About window: the program's version and legal notice over a picture, 300 x 300, centred on
// the main display, with a close box only. Its close box hides it: the window is made once and kept.
class CT2840AboutWindow : public CEfWindow {
public:
    // The title the host gives it.
    static constexpr const char* kTitle = "About ZQ7+ Editor";

    CT2840AboutWindow() = default;
    ~CT2840AboutWindow() override = default;

    // Centres the window on the main display and makes it there with the title and the menu bar
    // given (null: none), without a parent. Answers whether the window was made.
    virtual bool Create(const char* title, CHfcMenuBar* menuBar);
    bool Destroy() override { return CEfWindow::Destroy(); }
    // The framework window's own, then the layer, made, added and shown.
    bool OnCreate() override;
    // Hides the window and keeps it: always false.
    bool OnClose() override;
    // Escape and Return close the window as its close box does.
    bool OnUnhandledKey(int character, int modifiers) override;
    // A screen reader tells it as a dialog, with the words of its picture.
    bool OnPlatformDialog(std::string* words) override;
    // The window leaves the message manager, the layer leaves the window and goes, then the
    // framework window's own.
    void OnDestroy() override;

    // The layer, or null before OnCreate and after OnDestroy.
    CT2840AboutLayer* GetAboutLayer() const { return m_pAboutLayer; }

private:
    CT2840AboutLayer* m_pAboutLayer = nullptr;  // owned
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
