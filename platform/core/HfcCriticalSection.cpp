#include "platform/core/HfcCriticalSection.h"

CHfcCriticalSection& CHfcUiLock::GetLock() {
    static CHfcCriticalSection* s_pLock = new CHfcCriticalSection;  // lives until process exit
    return *s_pLock;
}
