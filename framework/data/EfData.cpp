/*
 * Reads the source through its virtual getters, so an override there decides the value copied;
 * assignment takes the same path.
 */
#include "framework/data/EfData.h"

bool CEfData::Assign(CEfData* other) {
    if (!other) return false;
    m_iFileFormatVersion = other->GetFileFormatVersion();
    m_iParameterVersion = other->GetParameterVersion();
    m_iParameterMinorVersion = other->GetParameterMinorVersion();
    m_bModified = other->IsModified();
    return true;
}

CEfData& CEfData::operator=(CEfData& other) {
    Assign(&other);
    return *this;
}
