#pragma once

#include "framework/core/EfObject.h"

class CEfMessageManager;
class CEfDataManager;

// The framework's base of the application's hub: owns the message manager and, through the
// application's host, the data manager.
class CEfHost : public CEfObject {
public:
    // The first host built that is not a plug-in's becomes the application's host (GetHost()) until
    // it is deleted.
    explicit CEfHost(bool isPlugin);
    ~CEfHost() override;

    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}
    virtual int GetTimerInterval() { return 50; }

    // Creates the message manager, then runs OnCreate(); false when the manager cannot be made.
    bool Create();
    // OnDestroy(), then the message manager goes.
    void Destroy();

    bool IsPlugin() const { return m_bPlugin; }
    CEfMessageManager* GetMessageManager() const { return m_pMessageManager; }
    CEfDataManager* GetDataManager() const { return m_pDataManager; }

protected:
    // Set by the application's host in OnCreate.
    CEfDataManager* m_pDataManager = nullptr;

private:
    bool m_bPlugin;
    CEfMessageManager* m_pMessageManager = nullptr;
};

// The application's host, or null.
CEfHost* GetHost();
// The application's host's data manager, or null.
CEfDataManager* GetDataManager();
