#include "app/data/T2840DataProgress.h"

#include <new>

#include "app/core/T2840HostState.h"
#include "app/midi/T2840MidiManager.h"
#include "app/midi/T2840ProgressDialog.h"
#include "framework/core/EfMessageManager.h"

bool CT2840DataProgress::HasMainWindow() {
    CT2840HostState* host = GetT2840HostState();
    return host && host->GetDialogParent();
}

void CT2840DataProgress::Show(CT2840ProgressDialogListener* listener, int maximum, const char* comment,
                              bool cancelEnable) {
    Close();
    m_pDialog = new (std::nothrow) CT2840ProgressDialog;
    if (!m_pDialog) return;
    m_iProgress = 0;
    m_pDialog->SetListener(listener);
    m_pDialog->SetMaxProgress(maximum);
    m_pDialog->ShowModalWindow(T2840GetDialogParent(), true, nullptr);
    m_pDialog->SetComment(comment);
    if (!cancelEnable) m_pDialog->SetCancelEnable(false);
    ProcessMessage();
}

void CT2840DataProgress::Step() {
    if (!m_pDialog) return;
    m_pDialog->SetProgress(++m_iProgress);
    ProcessMessage();
}

void CT2840DataProgress::Close() {
    if (!m_pDialog) return;
    m_pDialog->Destroy();
    delete m_pDialog;
    m_pDialog = nullptr;
}
