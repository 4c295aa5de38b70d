#pragma once

// Told when Cancel is pressed in a progress window. The default sets the cancel flag, which the
// owner reads between the steps of its long operation.
class CT2840ProgressDialogListener {
public:
    virtual ~CT2840ProgressDialogListener() = default;
    virtual void OnProgressDialogCanceled() { m_bProgressDialogCanceled = true; }

    bool IsProgressDialogCanceled() const { return m_bProgressDialogCanceled; }
    void SetProgressDialogCanceled(bool canceled) { m_bProgressDialogCanceled = canceled; }

protected:
    bool m_bProgressDialogCanceled = false;
};
