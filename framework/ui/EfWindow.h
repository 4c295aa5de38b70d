#pragma once

#include "framework/ui/EfWindowBase.h"
#include "platform/ui/HfcWindow.h"

class CHfcMenuBar;

// The framework's top-level window: a platform window whose repeating timer idles its framework
// layers with the elapsed time and then flushes the queued rectangles once, and which delivers the
// message manager's messages to its layers and then to itself. The subclass creates its layers in
// OnCreate and deletes them in OnDestroy, after PreDestroy.
class CEfWindow : public CHfcWindow, public CEfWindowBase {
public:
    CEfWindow() = default;
    ~CEfWindow() override = default;

    // List updates, the platform window (OnCreate builds the content inside), the message manager
    // and the timer at the application's interval. Answers whether the platform window was made.
    virtual bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar, CEfWindowBase* parent);
    // Installs or removes the window's drag and drop handling.
    virtual void SetDragReceiveEnable(bool enable);

    bool OnCreate() override { return CHfcWindow::OnCreate(); }
    // PreDestroy (unless done), the timer stops, then the platform window's own.
    void OnDestroy() override;
    bool Destroy() override { return CHfcWindow::Destroy(); }
    // A window that is alive may close.
    bool OnClose() override { return m_bAlive; }
    // Idles every layer with the milliseconds since the last tick, then flushes unless a page
    // swap is in progress.
    bool OnTimer() override;
    // After input, before the loop waits: the layers draw what the input changed as the tick
    // would draw it, but without an idle call (no time has passed), and the window flushes unless
    // a page swap is in progress, so that the screen shows it at once and whole.
    void OnPresentPass() override;
    bool OnHfcEvent(const tagHfcEvent& event) override;

    // Leaves the message manager, so that no message reaches a layer being destroyed.
    void PreDestroy();

private:
    using CHfcWindow::Create;

    // Calls each layer in list order, then flushes unless a page swap is in progress.
    template <class Call>
    void PassOverLayers(Call call);

    std::vector<CEfWindowLayer*> m_aIdleSpare;  // the storage of the idle pass's copy of the layers
};
