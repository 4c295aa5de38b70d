/*
 * Fills the fixed name buffer, cutting what does not fit, and ends an object's life when its count
 * runs out.
 */
#include "framework/core/EfObject.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void CEfObject::SetMyName(const char* format, ...) {
    if (!format) {
        SetMyNameText(nullptr);
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_szName, sizeof(m_szName), format, args);
    va_end(args);
}

void CEfObject::SetMyNameText(const char* name) {
    if (!name) name = "Untitled";
    std::snprintf(m_szName, sizeof(m_szName), "%s", name);
}

int32_t CEfObject::Release() {
    // The count is copied first because the member is gone once the object is deleted.
    const int32_t left = --m_iRefCount;
    if (left <= 0) delete this;
    return left;
}
