// The toolkit's window of a window, apart from the window's own code: a dialog or an alert opened
// over a window needs only this of it.
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowBackend.h"

void* CHfcWindow::GetToolkitWindow() const {
    return m_pPlatform ? m_pPlatform->GetToolkitWindow() : nullptr;
}
