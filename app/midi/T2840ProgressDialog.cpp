/*
 * Keeps progress and maximum as raw counts and converts them to a percentage whenever either is
 * set. The comment and the Cancel state are held by the dialog's items, and a dismissal takes the
 * same path to the listener as Cancel.
 */
#include "app/midi/T2840ProgressDialog.h"

#include "app/core/T2840ProgressDialogListener.h"

int CT2840ProgressDialog::Percent(int progress, int maximum) {
    // Keeps the division below from meeting zero.
    if (maximum < 1) maximum = 1;
    // Wide arithmetic: counts of bytes or frames times 100 can pass the 32-bit range.
    const int64_t percent = int64_t(progress) * 100 / maximum;
    // The division truncates and the result is clamped: 5 of 409 shows 1, 150 of 100 shows 100,
    // and -5 shows 0.
    return percent < 0 ? 0 : percent > 100 ? 100 : int(percent);
}

void CT2840ProgressDialog::SetProgress(int progress) {
    m_iProgress = progress;
    SetItemProgress(kSignature, kItemProgress, Percent(m_iProgress, m_iMaxProgress));
}

void CT2840ProgressDialog::SetMaxProgress(int maximum) {
    m_iMaxProgress = maximum < 1 ? 1 : maximum;
    SetProgress(m_iProgress);
}

void CT2840ProgressDialog::SetComment(const char* comment) {
    SetItemText(kSignature, kItemComment, comment);
}

void CT2840ProgressDialog::GetComment(char* buffer, int size) {
    GetItemText(kSignature, kItemComment, buffer, size);
}

void CT2840ProgressDialog::SetCancelEnable(bool enable) {
    SetItemEnable(kSignature, kItemCancel, enable);
}

void CT2840ProgressDialog::OnInitialize(void*) {}

void CT2840ProgressDialog::OnHfcDialogDismiss() {
    if (GetItemEnable(kSignature, kItemCancel)) OnEvent(kItemCancel, 0, nullptr);
}

void CT2840ProgressDialog::OnEvent(unsigned int command, int, void*) {
    // Without a listener the command is dropped.
    if ((command == kItemCancel || command == CHfcDialogWindow::kCommandCancel) && m_pListener)
        m_pListener->OnProgressDialogCanceled();
}
