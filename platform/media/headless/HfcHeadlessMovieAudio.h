#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/HfcMovieAudio.h"

// The movie import without a decoder: files are registered by path with the decoded audio they
// stand for, so the import's own logic can be tried on any values (peaks, troughs, non-finite
// values, many channels) without a codec. A path that was not registered cannot be opened.
class CHfcHeadlessMovieAudio : public CHfcMovieAudio {
public:
    struct tagMovie {
        int channels = 2;
        std::vector<float> frames;  // interleaved, channels values a frame, already at the rate asked
        long failAfter = -1;        // the frames delivered before the decoding fails; -1 never
    };

    void AddMovie(const std::string& path, tagMovie movie) { m_mMovies[path] = std::move(movie); }
    std::unique_ptr<CHfcMovieAudioStream> Open(const char* path, int rate) override;
    // The rate the last Open asked for.
    int GetLastRate() const { return m_iLastRate; }

private:
    std::map<std::string, tagMovie> m_mMovies;
    int m_iLastRate = 0;
};
