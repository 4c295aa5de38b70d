#pragma once

#include <string>

#include "platform/core/HfcFile.h"

// A read-only file of the program's resources folder, found by its name.
class CHfcResourceFile : public CHfcFile {
public:
    CHfcResourceFile() = default;
    ~CHfcResourceFile() override;

    using CHfcFile::Open;
    // Closes any open file and opens the resource name for reading. type is not used. Names that
    // could leave the resources folder (empty, with '/' or control characters, "." or "..") fail.
    bool Open(const char* type, const char* name, int mode);
    bool Close() override;
    long Read(void* buffer, long count) override;
    // Resources are never written.
    long Write(const void* buffer, long count) override;
    bool SetPos(long offset, int origin) override;
    bool GetPos(long* position) override;
};

// The resources folder registered with HfcMacSetBundle, or null; none is registered by the program.
const char* HfcMacGetBundle();
// Registers a folder to take resources from instead of the program's own; null clears it.
void HfcMacSetBundle(const char* folder);

// The program's own resources folder: $ZQ7_RESOURCES when set, else "resources" beside the
// executable when that folder exists, else the installed share/zq7-editor/resources.
std::string HfcGetResourcesDirectory();
// True when name is a plain entry of the resources folder; the text goes nowhere else.
bool HfcIsValidResourceName(const char* name);
// The full path of a resource in the registered folder or, without one, the program's own; false
// for a name that could leave the folder.
bool HfcGetResourcePath(const char* name, std::string* path);
