#include "platform/ui/HfcWindowBackend.h"

#include <atomic>

namespace {
std::atomic<HfcMenuBarWidgetSource> g_pMenuBarWidgetSource{nullptr};
}

void HfcSetMenuBarWidgetSource(HfcMenuBarWidgetSource source) {
    g_pMenuBarWidgetSource.store(source);
}

void* HfcGetMenuBarWidget(CHfcMenuBar* menuBar) {
    HfcMenuBarWidgetSource source = g_pMenuBarWidgetSource.load();
    return menuBar && source ? source(menuBar) : nullptr;
}
