#pragma once

#include <cstdint>

#include "framework/core/EfObject.h"

// One editable data object: three version numbers carried along and the modified flag.
class CEfData : public CEfObject {
public:
    CEfData() = default;
    ~CEfData() override = default;

    virtual void Clear() {}
    virtual void Initialize() {}
    // Copies the version numbers and the modified flag; false for null.
    virtual bool Assign(CEfData* other);

    virtual int32_t GetParameterVersion() const { return m_iParameterVersion; }
    virtual void SetParameterVersion(int version) { m_iParameterVersion = version; }
    virtual int32_t GetFileFormatVersion() const { return m_iFileFormatVersion; }
    virtual void SetFileFormatVersion(int version) { m_iFileFormatVersion = version; }
    virtual int32_t GetParameterMinorVersion() const { return m_iParameterMinorVersion; }
    virtual void SetParameterMinorVersion(int version) { m_iParameterMinorVersion = version; }
    virtual void SetModified(bool modified) { m_bModified = modified; }
    virtual bool IsModified() const { return m_bModified; }

    // Goes through Assign, so a data class copies exactly what its Assign(CEfData*) copies.
    virtual CEfData& operator=(CEfData& other);

private:
    int32_t m_iFileFormatVersion = 0;
    int32_t m_iParameterVersion = 0;
    int32_t m_iParameterMinorVersion = 0;
    bool m_bModified = false;
};
