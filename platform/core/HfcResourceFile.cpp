/*
 * Finds the program's resources by name in one folder and opens them for reading only.
 * HfcGetResourcePath is the shared lookup: it checks that the name is a plain entry, then joins it
 * to the registered folder or, without one, to the first existing folder of the list. Open and the
 * check for missing resources both go through it, so they agree on where a resource lies. The
 * registered folder is process-wide state behind a mutex, while the executable's folder is worked
 * out once and kept.
 */
#include "platform/core/HfcResourceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/core/HfcUtil.h"

namespace {

// Built on first use, so a call made while other files' statics are still being set up finds it
// ready.
std::mutex& BundleLock() {
    static std::mutex s_mLock;
    return s_mLock;
}

std::string& BundleFolder() {
    static std::string s_sFolder;
    return s_sFolder;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

CHfcResourceFile::~CHfcResourceFile() {
    Close();
}

bool CHfcResourceFile::Open(const char*, const char* name, int) {
    // Closed before the name is looked at, so a refused name leaves nothing open rather than the
    // previous file.
    Close();
    std::string path;
    if (!HfcGetResourcePath(name, &path)) return false;
    // Read-only whatever the mode asks: the resources are never changed.
    return MacOpen(path.c_str(), 1);
}

bool CHfcResourceFile::Close() {
    return IsOpened() && CHfcFile::Close();
}

long CHfcResourceFile::Read(void* buffer, long count) {
    return IsOpened() ? CHfcFile::Read(buffer, count) : 0;
}

long CHfcResourceFile::Write(const void*, long) {
    return 0;
}

bool CHfcResourceFile::SetPos(long offset, EOrigin origin) {
    return IsOpened() && CHfcFile::SetPos(offset, origin);
}

bool CHfcResourceFile::GetPos(long* position) {
    return IsOpened() && CHfcFile::GetPos(position);
}

const char* HfcMacGetBundle() {
    std::lock_guard<std::mutex> lock(BundleLock());
    // The pointer leads into the shared string and stays good only until the next HfcMacSetBundle.
    return BundleFolder().empty() ? nullptr : BundleFolder().c_str();
}

void HfcMacSetBundle(const char* folder) {
    std::lock_guard<std::mutex> lock(BundleLock());
    BundleFolder() = folder ? folder : "";
}

std::string HfcGetExecutableDirectory() {
    char exe[4096];
    // readlink writes no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return std::string();
    exe[n] = '\0';
    char* slash = std::strrchr(exe, '/');
    if (!slash) return std::string();
    // "/opt/x/bin/editor" gives "/opt/x/bin"; an executable right under the root gives "/", since
    // an empty result means the folder is unknown.
    return slash == exe ? std::string("/") : std::string(exe, slash);
}

std::string HfcGetInstalledPath(const std::string& executableDirectory, const char* relative) {
    if (executableDirectory.empty() || !relative) return std::string();
    // Works on the text alone, without asking the disk: "/opt/x/bin" with "../share/r" becomes
    // "/opt/x/share/r".
    return (std::filesystem::path(executableDirectory) / relative).lexically_normal().string();
}

std::vector<std::string> HfcListResourcesFolders(const char* environment,
                                                 const std::string& executableDirectory) {
    // A folder named in the environment is the one asked for: it alone is looked in.
    if (environment && *environment) return {environment};
    if (executableDirectory.empty()) return {};
    return {HfcGetInstalledPath(executableDirectory, "resources"),
            HfcGetInstalledPath(executableDirectory, "../share/zq7-editor/resources")};
}

std::vector<std::string> HfcListResourcesFolders() {
    // The program's folder is asked of the system once: it does not move while the program runs,
    // and every picture and text of it is looked up through here.
    static const std::string s_sExecutable = HfcGetExecutableDirectory();
    return HfcListResourcesFolders(std::getenv("ZQ7_RESOURCES"), s_sExecutable);
}

std::string HfcGetResourcesDirectory() {
    // An environment folder that does not exist ends in "", not in the program's own folders, as
    // the list then holds nothing else.
    for (const std::string& folder : HfcListResourcesFolders())
        if (IsFolder(folder)) return folder;
    return std::string();
}

bool HfcIsValidResourceName(const char* name) {
    if (!name || !*name || !std::strcmp(name, ".") || !std::strcmp(name, "..")) return false;
    // Bytes are compared unsigned, so those of UTF-8 letters, 0x80 and up, pass instead of
    // counting as negative and below 0x20.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (*p == '/' || *p == '\\' || *p < 0x20 || *p == 0x7F) return false;
    }
    return std::strlen(name) < 256;
}

bool HfcGetResourcePath(const char* name, std::string* path) {
    if (!path || !HfcIsValidResourceName(name)) return false;
    // A registered folder is taken without a look at the disk, so a wrong one shows only when a
    // resource in it is used.
    const char* bundle = HfcMacGetBundle();
    std::string folder = bundle ? std::string(bundle) : HfcGetResourcesDirectory();
    if (folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    *path = folder + name;
    return true;
}

std::vector<tagHfcMissingResource> HfcFindMissingResources(const std::vector<std::string>& names) {
    std::vector<tagHfcMissingResource> missing;
    for (const std::string& name : names) {
        std::string path;
        if (!HfcGetResourcePath(name.c_str(), &path)) {
            // The name is checked again to tell the two failures apart.
            missing.push_back({name, HfcIsValidResourceName(name.c_str()) ? "no resources folder"
                                                                          : "not a resource's name"});
            continue;
        }
        // Looked at without opening it: a resource made a pipe must not hold the start up.
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            missing.push_back({path, std::strerror(errno)});
        } else if (!S_ISREG(st.st_mode)) {
            missing.push_back({path, "not a file"});
        } else if (access(path.c_str(), R_OK) != 0) {
            missing.push_back({path, std::strerror(errno)});
        }
    }
    return missing;
}

bool HfcCheckResources(const std::vector<std::string>& names) {
    const std::vector<tagHfcMissingResource> missing = HfcFindMissingResources(names);
    for (const tagHfcMissingResource& resource : missing)
        HfcNotice("missing resource: %s: %s", resource.m_sPath.c_str(), resource.m_sReason.c_str());
    return missing.empty();
}
