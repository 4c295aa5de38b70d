#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/EfObject.h"

class CEfData;

// An ordered, owning list of data objects of one kind. The set deletes its members outright.
class CEfDataSet : public CEfObject {
public:
    CEfDataSet() = default;
    ~CEfDataSet() override;

    // Deletes every member.
    virtual void Clear();
    virtual void Initialize() {}
    // Copies the version numbers and the modified flag, not the members.
    virtual bool Assign(CEfDataSet* other);

    virtual int32_t GetParameterVersion() const { return m_iParameterVersion; }
    virtual void SetParameterVersion(int version) { m_iParameterVersion = version; }
    virtual int32_t GetFileFormatVersion() const { return m_iFileFormatVersion; }
    virtual void SetFileFormatVersion(int version) { m_iFileFormatVersion = version; }
    virtual int32_t GetParameterMinorVersion() const { return m_iParameterMinorVersion; }
    virtual void SetParameterMinorVersion(int version) { m_iParameterMinorVersion = version; }
    virtual void SetModified(bool modified) { m_bModified = modified; }
    virtual bool IsModified() const { return m_bModified; }

    // Appends a new member of the set's kind.
    virtual CEfData* AddData();
    // Inserts a new member before index, or appends when index is not below the count; null for a
    // negative index.
    virtual CEfData* InsertData(int index);
    virtual bool DeleteData(int index);
    // Exchanges only the two members' version numbers and modified flags.
    virtual bool MoveData(int from, int to);
    virtual CEfData* GetData(int index);
    virtual int32_t GetNumData() const { return static_cast<int32_t>(m_apData.size()); }

    virtual CEfDataSet& operator=(CEfDataSet& other);

protected:
    // A new member of the set's kind; the device sets make their own class here.
    virtual CEfData* NewData();

private:
    bool IsIndex(int index) const { return index >= 0 && index < GetNumData(); }

    int32_t m_iParameterVersion = 0;
    int32_t m_iFileFormatVersion = 0;
    int32_t m_iParameterMinorVersion = 0;
    bool m_bModified = false;
    std::vector<CEfData*> m_apData;
};
