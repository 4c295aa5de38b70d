#pragma once

#include "platform/media/HfcMovieAudio.h"

// The movie import lives in a module of its own, loaded on the first import: its decoding
// libraries are many and large, and a program that imports no MP3 or M4A file never maps them.
// The module exports one function, which makes its import (null when it cannot).
extern "C" {
using HfcMovieModuleEntry = CHfcMovieAudio* (*)();
}

// The module's file name, and the name of its one function.
inline constexpr const char* kHfcMovieModuleName = "zq7-movie-import.so";
inline constexpr const char* kHfcMovieModuleEntryName = "HfcCreateMovieAudio";
