/*
 * Serves registered sample arrays as if they had just been decoded: Open looks the path up and
 * gives each stream its own copy of the entry, so registering the path again leaves open streams
 * as they were. The stream holds one position, counted in frames, which Read moves on and compares
 * with both the length and failAfter.
 */
#include "platform/media/headless/HfcHeadlessMovieAudio.h"

#include <utility>

namespace {

class CHeadlessStream : public CHfcMovieAudioStream {
public:
    CHeadlessStream(CHfcHeadlessMovieAudio::tagMovie movie, int rate)
        : m_mMovie(std::move(movie)), m_iRate(rate) {}
    int GetNumChannels() const override { return m_mMovie.channels; }
    double GetSeconds() const override {
        return m_iRate > 0 ? double(m_mMovie.frames.size() / size_t(m_mMovie.channels)) / m_iRate : -1.0;
    }
    long Read(float* const planes[2], long frames) override {
        const int channels = m_mMovie.channels;
        const long total = long(m_mMovie.frames.size()) / channels;
        long got = 0;
        while (got < frames && m_lPos < total) {
            if (m_mMovie.failAfter >= 0 && m_lPos >= m_mMovie.failAfter) return -1;
            for (int c = 0; c < (channels >= 2 ? 2 : 1); ++c)
                planes[c][got] = m_mMovie.frames[size_t(m_lPos * channels + c)];
            ++got;
            ++m_lPos;
        }
        // With failAfter equal to the length, say 100 of 100, the first Read(100) answers 100 and
        // the next one comes here and fails instead of reporting the end.
        if (got == 0 && m_mMovie.failAfter >= 0 && m_lPos >= m_mMovie.failAfter) return -1;
        return got;
    }

private:
    const CHfcHeadlessMovieAudio::tagMovie m_mMovie;
    const int m_iRate;
    long m_lPos = 0;
};

}  // namespace

std::unique_ptr<CHfcMovieAudioStream> CHfcHeadlessMovieAudio::Open(const char* path, int rate) {
    m_iLastRate = rate;
    auto it = path ? m_mMovies.find(path) : m_mMovies.end();
    if (it == m_mMovies.end() || it->second.channels < 1) return nullptr;
    return std::make_unique<CHeadlessStream>(it->second, rate);
}
