#pragma once

#include "platform/ui/headless/HfcHeadlessClipboard.h"

typedef struct _GtkClipboard GtkClipboard;
typedef struct _GObject GObject;

// The clipboard on the toolkit's CLIPBOARD selection. A block put there is offered to every
// program under its type's name, and kept in an in-process store: the program reads back only what
// it put there itself, while it still owns the selection. Data of the same names from another
// process is never taken. Main thread only; calls from other threads find nothing.
class CHfcGtkClipboard : public CHfcClipboardBackend {
public:
    CHfcGtkClipboard() = default;
    ~CHfcGtkClipboard() override;

    // Opens the display's clipboard; false without one.
    bool Create();

    bool IsFormatAvailable(uint32_t type) override;
    int32_t GetSize(uint32_t type) override;
    bool Empty() override;
    bool SetData(uint32_t type, const void* data, int32_t size) override;
    bool GetData(uint32_t type, void* buffer, int32_t size) override;

private:
    // True when the program owns the selection with the block it put there.
    bool OwnsSelection();
    static void OnGet(GtkClipboard*, void* selection, unsigned int info, void* owner);
    static void OnClear(GtkClipboard*, void* owner);

    GtkClipboard* m_pClipboard = nullptr;
    GObject* m_pOwner = nullptr;
    CHfcHeadlessClipboard m_mStore;
    bool m_bOwner = false;
    bool m_bSetting = false;
};
