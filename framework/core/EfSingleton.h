#pragma once

#include <new>

// The reference-counted process-wide instance of T, kept in the statics sm_pInstance and
// sm_iRefCount of its manager class Base. One pattern for the string table, the bitmap and font
// managers and the clipboard type manager.
template <class T, class Base>
class CEfSingleton : public Base {
public:
    // The first call creates the instance and runs its OnCreate; null (and no reference) when it
    // cannot be made or OnCreate answers false. Every successful call adds a reference.
    static T* CreateInstance() {
        if (!Base::sm_pInstance) {
            T* instance = new (std::nothrow) T;
            if (!instance) return nullptr;
            Base::sm_pInstance = instance;
            if (!instance->OnCreate()) {
                Undo(instance);
                return nullptr;
            }
            Base::sm_iRefCount = 0;
        }
        ++Base::sm_iRefCount;
        return static_cast<T*>(Base::sm_pInstance);
    }

    // Removes one reference and deletes the instance at the last; nothing without references.
    static void DestroyInstance() {
        if (!Base::sm_pInstance || Base::sm_iRefCount <= 0) return;
        if (--Base::sm_iRefCount > 0) return;
        Undo(Base::sm_pInstance);
    }

    static int GetRefCount() { return Base::sm_pInstance ? Base::sm_iRefCount : 0; }

private:
    static void Undo(Base* instance) {
        if constexpr (requires { instance->OnDestroy(); }) instance->OnDestroy();
        Base::sm_pInstance = nullptr;
        delete instance;
    }
};
