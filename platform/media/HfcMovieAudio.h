#pragma once

#include <memory>

#include "platform/core/HfcBackends.h"
#include "platform/media/HfcMovieAudioStream.h"

// The movie framework's audio import: opens the audio of a compressed sound file (MP3, M4A) for
// decoding. One backend serves the process, installed in the backend registry; when none is
// installed the program has no movie import.
class CHfcMovieAudio {
public:
    CHfcMovieAudio() = default;
    virtual ~CHfcMovieAudio() = default;
    CHfcMovieAudio(const CHfcMovieAudio&) = delete;
    CHfcMovieAudio& operator=(const CHfcMovieAudio&) = delete;

    // The first audio stream of the file at path, to be decoded at rate Hz; null when the file
    // cannot be opened, holds no audio or no decoder for it. Main thread only.
    virtual std::unique_ptr<CHfcMovieAudioStream> Open(const char* path, int rate) = 0;
};

// The installed movie import, or null when the program has none.
inline CHfcMovieAudio* HfcGetMovieAudio() {
    return CHfcBackend<CHfcMovieAudio>::Get();
}
