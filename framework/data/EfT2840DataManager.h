#pragma once

#include <cstdint>
#include <map>

#include "framework/data/EfDataManager.h"

// The data manager's registry: owned objects ordered by id, and the id counter.
class CEfT2840DataManager : public CEfDataManager {
public:
    CEfT2840DataManager() = default;
    // Destroys the registry when it is still created.
    ~CEfT2840DataManager() override;

    // Starts the id counter at 1; does nothing when already created.
    bool Create() override;
    // Deletes every object; does nothing when not created.
    void Destroy() override;
    // Registers a plain data object.
    CEfData* AddData(uint32_t id) override;
    bool DeleteData(uint32_t id) override;
    bool DeleteData(CEfData* data) override;
    void DeleteAllData() override;
    CEfData* GetData(uint32_t id) override;

    // Ids run 1 .. 0xFFFFFFFD and start again at 1.
    uint32_t GetNextId();

    bool IsCreated() const { return m_bCreated; }

protected:
    // Takes ownership of data under id; false (data deleted) when the id is taken or the
    // registry cannot grow. Null data is refused.
    bool Register(uint32_t id, CEfData* data);
    // Moves the id counter (a subclass that restores ids it handed out earlier).
    void SetNextId(uint32_t id) { m_uNextId = id; }

private:
    std::map<uint32_t, CEfData*> m_mRegistry;
    uint32_t m_uNextId = 0;
    bool m_bCreated = false;
};
