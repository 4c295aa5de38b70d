// The movie import module's one entry point: the import over FFmpeg.
#include <new>

#include "platform/media/HfcMovieModule.h"
#include "platform/media/ffmpeg/HfcFfmpegMovieAudio.h"

extern "C" __attribute__((visibility("default"))) CHfcMovieAudio* HfcCreateMovieAudio() {
    return new (std::nothrow) CHfcFfmpegMovieAudio;
}
