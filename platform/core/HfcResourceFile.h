#pragma once

#include <string>
#include <vector>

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
    bool SetPos(long offset, EOrigin origin) override;
    bool GetPos(long* position) override;
};

// The resources folder registered with HfcMacSetBundle, or null; none is registered by the program.
const char* HfcMacGetBundle();
// Registers a folder to take resources from instead of the program's own; null clears it.
void HfcMacSetBundle(const char* folder);

// The folder of the running program's executable (symbolic links followed), or "" when the system
// does not tell it.
std::string HfcGetExecutableDirectory();
// A path relative to the executable's folder, with the ".." steps taken out; "" without a folder.
// An installed program finds its files this way wherever its tree was installed or moved to.
std::string HfcGetInstalledPath(const std::string& executableDirectory, const char* relative);
// The folders the program's own resources are looked for in, in order: the environment's folder
// ($ZQ7_RESOURCES) alone when it is set; else "resources" beside the executable (as the build leaves
// it), then the installed tree's "../share/zq7-editor/resources" from the executable's folder.
std::vector<std::string> HfcListResourcesFolders(const char* environment,
                                                 const std::string& executableDirectory);
// The same for the running program.
std::vector<std::string> HfcListResourcesFolders();
// The first of those folders that exists, or "" when none does (every resource then reads as
// missing).
std::string HfcGetResourcesDirectory();
// True when name is a plain entry of the resources folder; the text goes nowhere else.
bool HfcIsValidResourceName(const char* name);
// The full path of a resource in the registered folder or, without one, the program's own; false
// for a name that could leave the folder.
bool HfcGetResourcePath(const char* name, std::string* path);

// A resource that is not there to be read: where it was looked for (its name alone when there is
// no folder or the name could leave it) and why.
struct tagHfcMissingResource {
    std::string m_sPath;
    std::string m_sReason;
};
// Those of names that are not readable files of the resources folder, in the order given; none
// when every one is there.
std::vector<tagHfcMissingResource> HfcFindMissingResources(const std::vector<std::string>& names);
// Says on the standard error, one line for each, which of names are missing; true when none is.
bool HfcCheckResources(const std::vector<std::string>& names);
