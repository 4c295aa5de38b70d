/*
 * Keeps its members as raw pointers in a vector and deletes them itself. AddData goes through
 * InsertData, which gets each object from the overridable NewData, so a subclass changes the
 * member kind in one place. A pointer handed out dangles once its member is deleted or the set is
 * cleared or destroyed.
 */
#include "framework/data/EfDataSet.h"

#include <new>

#include "framework/data/EfData.h"

CEfDataSet::~CEfDataSet() {
    for (CEfData* data : m_apData) delete data;
}

void CEfDataSet::Clear() {
    for (CEfData* data : m_apData) delete data;
    m_apData.clear();
}

bool CEfDataSet::Assign(CEfDataSet* other) {
    if (!other) return false;
    m_iParameterVersion = other->GetParameterVersion();
    m_iFileFormatVersion = other->GetFileFormatVersion();
    m_iParameterMinorVersion = other->GetParameterMinorVersion();
    m_bModified = other->IsModified();
    return true;
}

CEfData* CEfDataSet::NewData() {
    return new (std::nothrow) CEfData;
}

CEfData* CEfDataSet::AddData() {
    return InsertData(GetNumData());
}

CEfData* CEfDataSet::InsertData(int index) {
    if (index < 0) return nullptr;
    CEfData* data = NewData();
    if (!data) return nullptr;
    try {
        // With three members, index 1 shifts the last two up, while 3 or 7 appends.
        if (index >= GetNumData())
            m_apData.push_back(data);
        else
            m_apData.insert(m_apData.begin() + index, data);
    } catch (...) {
        // The vector did not take the object, so it would leak here.
        delete data;
        return nullptr;
    }
    return data;
}

bool CEfDataSet::DeleteData(int index) {
    if (!IsIndex(index)) return false;
    delete m_apData[index];
    m_apData.erase(m_apData.begin() + index);
    return true;
}

bool CEfDataSet::MoveData(int from, int to) {
    if (!IsIndex(from) || !IsIndex(to)) return false;
    CEfData temp;
    // Holds the first member's values while they are overwritten; the pointers keep their places.
    temp.Assign(m_apData[from]);
    m_apData[from]->Assign(m_apData[to]);
    m_apData[to]->Assign(&temp);
    return true;
}

CEfData* CEfDataSet::GetData(int index) {
    return IsIndex(index) ? m_apData[index] : nullptr;
}

CEfDataSet& CEfDataSet::operator=(CEfDataSet& other) {
    Assign(&other);
    return *this;
}
