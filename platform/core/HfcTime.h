#pragma once

#include <cstdint>

// Milliseconds on the monotonic clock, modulo 2^32: callers compare two readings by their
// unsigned difference, which stays right across the wrap.
uint32_t HfcGetSystemTimeMs();

// Where the milliseconds come from: by default CLOCK_MONOTONIC. A test installs its own source to
// place the clock anywhere (next to the wrap, say); null restores the monotonic clock.
using HfcTimeSource = uint64_t (*)();
void HfcSetTimeSource(HfcTimeSource source);

// The monotonic clock in whole milliseconds, unwrapped.
uint64_t HfcGetMonotonicMs();
