/*
 * Holds process-wide settings for the window code: the menu bar source, the application's id and
 * name, and the display-lost handler, each replaced whole by its setter. Until set, they read as
 * null or empty. Only the menu bar source is atomic; the others take no lock.
 */
#include "platform/ui/HfcWindowBackend.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/HfcScale.h"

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

int HfcDrawnWindowScale() {
    CHfcWindowBackend* backend = HfcGetWindowBackend();
    return std::clamp(backend ? backend->GetWindowScale() : 1, 1, kHfcMaxWindowScale);
}

namespace {

std::string& ApplicationId() {
    // Built on first use, so a call from another file's static initialization still finds a
    // constructed string.
    static std::string s_sId;
    return s_sId;
}

std::string& ApplicationName() {
    static std::string s_sName;
    return s_sName;
}

}  // namespace

void HfcSetApplicationIdentity(const char* applicationId, const char* applicationName) {
    // Null becomes an empty string here, since assigning a null pointer to std::string is
    // undefined.
    ApplicationId() = applicationId ? applicationId : "";
    ApplicationName() = applicationName ? applicationName : "";
}

const std::string& HfcGetApplicationId() {
    return ApplicationId();
}

const std::string& HfcGetApplicationName() {
    return ApplicationName();
}

namespace {

std::function<void()>& DisplayLostHandler() {
    static std::function<void()> s_fHandler;
    return s_fHandler;
}

}  // namespace

void HfcSetDisplayLostHandler(std::function<void()> handler) {
    DisplayLostHandler() = std::move(handler);
}

void HfcRunDisplayLostHandler() {
    // Once: the handler's own work must not bring it back.
    std::function<void()> handler = std::move(DisplayLostHandler());
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; a nested
    // call then finds nothing to run.
    DisplayLostHandler() = nullptr;
    if (handler) handler();
}
