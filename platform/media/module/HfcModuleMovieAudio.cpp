/*
 * Finds the movie import module on disk, maps it at the first Open and passes each Open on to the
 * import its entry function makes. Load keeps the outcome, good or bad, in m_bTried and m_pImport,
 * so a failure is reported once per object. Neither member is locked, which rests on Open being
 * called from the main thread only.
 */
#include "platform/media/module/HfcModuleMovieAudio.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <utility>

#include "platform/core/HfcResourceFile.h"
#include "platform/core/HfcUtil.h"
#include "platform/media/HfcMovieModule.h"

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
    return FindModule(HfcGetExecutableDirectory());
}

std::string CHfcModuleMovieAudio::FindModule(const std::string& executableDirectory) {
    // The executable's own folder comes first, so a build tree uses its own module even where an
    // installed one exists.
    for (const char* folder : {".", "../lib/zq7-editor"}) {
        const std::string path = HfcGetInstalledPath(
            executableDirectory, (std::string(folder) + "/" + kHfcMovieModuleName).c_str());
        if (!path.empty() && IsFile(path)) return path;
    }
    return std::string();
}

CHfcMovieAudio* CHfcModuleMovieAudio::Load() {
    if (m_bTried) return m_pImport;
    // Set before the attempt, so that an early return or an exception still counts as the one try.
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
        // Unmapping is possible only here, where no import was made: a living import runs the
        // module's code.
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
