#include "platform/media/module/HfcModuleMovieAudio.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/core/HfcUtil.h"
#include "platform/media/HfcMovieModule.h"

#ifndef ZQ7_INSTALL_MODULES
#define ZQ7_INSTALL_MODULES "/usr/local/lib/zq7-editor"
#endif

namespace {

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

CHfcModuleMovieAudio::CHfcModuleMovieAudio(std::string modulePath) : m_sModulePath(std::move(modulePath)) {}

CHfcModuleMovieAudio::~CHfcModuleMovieAudio() {
    // The import's code is the module's, which is never unmapped: it can always be deleted.
    delete m_pImport;
}

std::string CHfcModuleMovieAudio::FindModule() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        if (char* slash = std::strrchr(exe, '/')) {
            slash[1] = '\0';
            const std::string beside = std::string(exe).append(kHfcMovieModuleName);
            if (IsFile(beside)) return beside;
        }
    }
    const std::string installed = std::string(ZQ7_INSTALL_MODULES).append("/").append(kHfcMovieModuleName);
    return IsFile(installed) ? installed : std::string();
}

CHfcMovieAudio* CHfcModuleMovieAudio::Load() {
    if (m_bTried) return m_pImport;
    m_bTried = true;
    if (m_sModulePath.empty()) return nullptr;
    // Its own names stay its own: nothing it brings can stand in for one of the program's.
    void* module = dlopen(m_sModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        HfcNotice("the MP3 and M4A import could not be loaded: %s", error ? error : m_sModulePath.c_str());
        return nullptr;
    }
    auto entry = reinterpret_cast<HfcMovieModuleEntry>(dlsym(module, kHfcMovieModuleEntryName));
    m_pImport = entry ? entry() : nullptr;
    if (!m_pImport) {
        HfcNotice("the MP3 and M4A import could not be loaded: %s makes no import", m_sModulePath.c_str());
        dlclose(module);
    }
    return m_pImport;
}

std::unique_ptr<CHfcMovieAudioStream> CHfcModuleMovieAudio::Open(const char* path, int rate) {
    try {
        CHfcMovieAudio* import = Load();
        return import ? import->Open(path, rate) : nullptr;
    } catch (...) {
        return nullptr;
    }
}
