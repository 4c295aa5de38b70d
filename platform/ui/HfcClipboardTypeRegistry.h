#pragma once

#include <cstdint>
#include <string>

// The clipboard and drag type values of the process. A type value is a small number that stands
// for its name for the life of the process: the same name always gives the same value, different
// names give different values, and 0 is never a registered type. Values are never pointers, so
// a value read from outside can only ever be looked up, not followed.
class CHfcClipboardTypeRegistry {
public:
    // The value of a name, registered on first use; 0 for a null or empty name, or when the
    // registry cannot grow.
    static uint32_t Register(const char* name);
    // The value of a name registered already; 0 for any other name (nothing is registered).
    static uint32_t Find(const char* name);
    // The name of a registered value; empty for any other value.
    static std::string GetName(uint32_t type);
};
