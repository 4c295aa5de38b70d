#include "app/core/T2840DialogFlag.h"

#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Host.h"

bool CT2840DialogFlag::Show() {
    CT2840Host* host = GetT2840Host();
    // The check and the set are two steps; they rely on running on the main thread.
    if (!host || host->IsDialogShown()) return false;
    m_bOwns = true;
    host->SetDialogShown(true);
    // The main window refuses file drops while the dialog is up.
    if (CT2840MainWindow* window = host->GetMainWindow()) window->SetDragReceiveEnable(false);
    return true;
}

CT2840DialogFlag::~CT2840DialogFlag() {
    if (!m_bOwns) return;
    CT2840Host* host = GetT2840Host();
    if (!host) return;
    host->SetDialogShown(false);
    if (CT2840MainWindow* window = host->GetMainWindow()) window->SetDragReceiveEnable(true);
}
