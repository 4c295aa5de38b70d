#pragma once

#include <cstdint>

#include "framework/core/EfObject.h"

class CEfData;

// The registry of data objects by 32-bit id. The screens reach it through GetDataManager() and
// find the document by the id the host gave it.
class CEfDataManager : public CEfObject {
public:
    CEfDataManager();
    ~CEfDataManager() override;

    virtual bool Create() = 0;
    virtual void Destroy() = 0;
    // Registers a new object under id; null, and nothing registered, when the id is taken.
    virtual CEfData* AddData(uint32_t id) = 0;
    virtual bool DeleteData(uint32_t id) = 0;
    virtual bool DeleteData(CEfData* data) = 0;
    virtual void DeleteAllData() = 0;
    virtual CEfData* GetData(uint32_t id) = 0;

private:
    // Created and deleted with the manager; nothing waits on it.
    CEfSemaphore* m_pDataAccessSemaphore;
};
