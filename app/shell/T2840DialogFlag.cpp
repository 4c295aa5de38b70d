#include "app/shell/T2840DialogFlag.h"

#include "app/shell/T2840Host.h"

bool CT2840DialogFlag::Show() {
    CT2840Host* host = GetT2840Host();
    // The check and the set are two steps; they rely on running on the main thread.
    if (!host || host->IsDialogShown()) return false;
    m_bOwns = true;
    host->SetDialogShown(true);
    // The main window refuses file drops while the dialog is up, once the main window exists.
    return true;
}

CT2840DialogFlag::~CT2840DialogFlag() {
    if (!m_bOwns) return;
    if (CT2840Host* host = GetT2840Host()) host->SetDialogShown(false);
    // ...and accepts drops again here.
}
