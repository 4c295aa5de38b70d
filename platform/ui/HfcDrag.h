#pragma once

#include <cstdint>

// The drag service: while it exists, windows take part in drag and drop. A counted singleton: the
// program initializes it once at start-up and uninitializes it at shut-down. Main thread only.
class CHfcDrag {
public:
    // Makes the instance on first use and counts a user; answers whether it exists.
    static bool Initialize();
    // Counts a user less; the last one deletes the instance and answers true.
    static bool Uninitialize();
    static CHfcDrag* GetInstance() { return sm_pInstance; }

    // The type value of a name: the same name gives the same value for the life of the process.
    static uint32_t RegisterType(const char* name);
    // Whether the clipboard (not a drag) holds data of the type.
    bool IsFormatAvailable(uint32_t type);

private:
    CHfcDrag() = default;

    static CHfcDrag* sm_pInstance;
    static int sm_iRefCount;
};
