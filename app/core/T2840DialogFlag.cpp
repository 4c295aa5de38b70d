#include "app/core/T2840DialogFlag.h"

#include "app/core/T2840HostState.h"

bool CT2840DialogFlag::Show() {
    CT2840HostState* host = GetT2840HostState();
    // The check and the set are two steps; they rely on running on the main thread.
    if (!host || host->IsDialogShown()) return false;
    m_bOwns = true;
    host->SetDialogShown(true);
    // The main window refuses file drops while the dialog is up.
    host->EnableFileDrops(false);
    return true;
}

CT2840DialogFlag::~CT2840DialogFlag() {
    if (!m_bOwns) return;
    CT2840HostState* host = GetT2840HostState();
    if (!host) return;
    host->SetDialogShown(false);
    host->EnableFileDrops(true);
}
