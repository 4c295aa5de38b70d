#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/EfObject.h"

// The program's private clipboard and drag types: each registered under its flavor name (the
// platform type) and found by a short name.
class CEfClipboardTypeManager : public CEfObject {
public:
    CEfClipboardTypeManager() = default;
    ~CEfClipboardTypeManager() override = default;

    // Registers the program's types; the base registers none and answers false.
    virtual bool OnCreate() { return false; }
    // Drops every registration.
    virtual void OnDestroy();

    // Registers the platform type of flavor and maps name to it (a name already present keeps
    // its first type). When the table cannot grow every registration is dropped and the answer
    // is false.
    bool AddType(const char* flavor, const char* name);
    // The platform type registered under name; 0 when there is none.
    uint32_t GetType(const char* name) const;
    int32_t GetNumTypes() const { return m_iCount; }

    // The process-wide instance, or null.
    static CEfClipboardTypeManager* GetInstance() { return sm_pInstance; }

protected:
    // Kept by the singleton below.
    static CEfClipboardTypeManager* sm_pInstance;
    static int32_t sm_iRefCount;

private:
    int32_t m_iCount = 0;
    std::vector<uint32_t> m_auTypes;
    std::map<std::string, int32_t> m_mIndexByName;
};

CEfClipboardTypeManager* GetClipboardTypeManager();
// The platform type of a short name; -1 when there is no manager or the name is not registered.
int32_t GetClipboardType(const char* name);
