#pragma once

// The audio of one opened movie file, decoded on demand: at most the first two channels of its
// first audio stream, as 32-bit float planes at the rate asked for when it was opened. Main
// thread only; nothing throws.
class CHfcMovieAudioStream {
public:
    CHfcMovieAudioStream() = default;
    virtual ~CHfcMovieAudioStream() = default;
    CHfcMovieAudioStream(const CHfcMovieAudioStream&) = delete;
    CHfcMovieAudioStream& operator=(const CHfcMovieAudioStream&) = delete;

    // The number of channels the file's stream has (1 or more).
    virtual int GetNumChannels() const = 0;
    // Decodes the next frames: up to `frames` of them into planes[0] and, for a stream of two or
    // more channels, planes[1]; the further channels are never kept. Answers the frames stored,
    // fewer than asked only at the end of the stream, 0 once it has ended, and -1 when the file
    // turned out to be damaged or cut short (what was stored before then is not to be used).
    virtual long Read(float* const planes[2], long frames) = 0;
    // The stream's length in seconds as the file announces it; negative when it does not.
    virtual double GetSeconds() const { return -1.0; }
};
