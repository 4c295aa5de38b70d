#pragma once

#include <new>

#include "framework/data/EfClipboardTypeManager.h"

// The reference-counted process-wide clipboard type manager of class T.
template <class T>
class CEfClipboardTypeManagerSingleton : public CEfClipboardTypeManager {
public:
    // The first call creates the instance and registers its types; every successful call adds a
    // reference. Null when the instance cannot be made or registers nothing.
    static T* CreateInstance() {
        if (!sm_pInstance) {
            T* instance = new (std::nothrow) T;
            if (!instance) return nullptr;
            sm_pInstance = instance;
            if (!instance->OnCreate()) {
                instance->OnDestroy();
                sm_pInstance = nullptr;
                delete instance;
                return nullptr;
            }
            sm_iRefCount = 0;
        }
        ++sm_iRefCount;
        return static_cast<T*>(sm_pInstance);
    }

    // Removes one reference and deletes the instance at the last; nothing without references.
    static void DestroyInstance() {
        if (!sm_pInstance || sm_iRefCount <= 0) return;
        if (--sm_iRefCount > 0) return;
        CEfClipboardTypeManager* instance = sm_pInstance;
        instance->OnDestroy();
        sm_pInstance = nullptr;
        delete instance;
    }
};
