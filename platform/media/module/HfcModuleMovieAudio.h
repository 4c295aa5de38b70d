#pragma once

#include <memory>
#include <string>

#include "platform/media/HfcMovieAudio.h"

// The movie import of a module loaded on first use: the first Open() maps the module and makes
// its import, which then serves every Open(). A module that is missing, can't be loaded or makes
// no import opens nothing (each Open() answers null, as for a file it can't read); it is tried
// once. The module stays mapped for the rest of the process.
class CHfcModuleMovieAudio : public CHfcMovieAudio {
public:
    explicit CHfcModuleMovieAudio(std::string modulePath);
    ~CHfcModuleMovieAudio() override;

    std::unique_ptr<CHfcMovieAudioStream> Open(const char* path, int rate) override;

    // Whether the module has been loaded and made its import.
    bool IsLoaded() const { return m_pImport != nullptr; }

    // The program's module: beside the executable (as the build leaves it), else in the installed
    // tree's "../lib/zq7-editor" from the executable's folder; empty when neither holds it.
    static std::string FindModule();
    // The same from the given folder of the executable.
    static std::string FindModule(const std::string& executableDirectory);

private:
    CHfcMovieAudio* Load();

    std::string m_sModulePath;
    bool m_bTried = false;
    CHfcMovieAudio* m_pImport = nullptr;
};
