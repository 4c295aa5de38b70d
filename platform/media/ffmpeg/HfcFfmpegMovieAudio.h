#pragma once

#include <cstddef>

#include "platform/media/HfcMovieAudio.h"

// The movie import over FFmpeg: libavformat finds the first audio stream, libavcodec decodes it
// and libswresample turns the first two channels into float planes at the rate asked for.
//
// Only local files are read, through the "file" protocol alone, so neither a colon in a path nor
// a reference inside a file can reach anything else; only the MP3 and the MPEG-4 (M4A) demuxers
// are used. A stream that fails to decode, or that ends well before the length its container
// announces, reports the file as damaged.
class CHfcFfmpegMovieAudio : public CHfcMovieAudio {
public:
    CHfcFfmpegMovieAudio();

    std::unique_ptr<CHfcMovieAudioStream> Open(const char* path, int rate) override;

    // The largest single block the decoding libraries may take, for the whole process (a fuzz
    // harness bounds what a made-up file can claim this way).
    static void SetAllocationLimit(size_t bytes);
};
