#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcTypes.h"

// Small free helpers shared by every layer: geometry, byte order, memory, comparison, numbers,
// fixed-width text fields and debugging.

// Geometry.
void HfcSetPoint(tagHfcPoint* p, int32_t x, int32_t y);
void HfcSetRect(tagHfcRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
inline int32_t HfcGetRectWidth(const tagHfcRect* r) {
    return r->right - r->left;
}
inline int32_t HfcGetRectHeight(const tagHfcRect* r) {
    return r->bottom - r->top;
}
// The smallest rectangle holding both; out may be a or b.
void HfcUnionRect(tagHfcRect* out, const tagHfcRect* a, const tagHfcRect* b);
// These change their second argument: b += a, b -= a.
void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b);
void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b);
bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b);

// Byte order: the data files and SysEx payloads are big-endian, the program runs little-endian.
int16_t EfSwapInt16(int16_t value);
int32_t EfSwapInt32(int32_t value);
inline int16_t ConvertEndian2Bytes(int16_t value) {
    return EfSwapInt16(value);
}
inline int32_t ConvertEndian4Bytes(int32_t value) {
    return EfSwapInt32(value);
}
void HfcSwap32(void* word);
void HfcSwap32Array(void* words, size_t count);

// Memory: the C library's, plus zero-filled and aligned blocks.
void* HfcMemAlloc(size_t size);
void* HfcMemRealloc(void* p, size_t size);
void HfcMemFree(void* p);
void HfcMemSet(void* p, int value, size_t size);
void* HfcMemAllocClear(size_t size);
// Reallocates, then zero-fills the whole new block.
void* HfcMemReallocClear(void* p, size_t size);
// alignment must be a power of two; free the block with HfcAlignedFree.
void* HfcAlignedAlloc(size_t size, size_t alignment);
void HfcAlignedFree(void* p);

// Compares at most n characters without regard to ASCII letter case, stopping at the end of either
// text; the sign is that of the lower-cased comparison.
int StrCompareNCS(const char* a, const char* b, int n);

// The smaller of hi and the larger of v and lo: hi wins when lo exceeds hi.
inline int ClipInt(int v, int lo, int hi) {
    const int low = v > lo ? v : lo;
    return low < hi ? low : hi;
}
inline int MaxInt(int a, int b) {
    return a > b ? a : b;
}
inline int MinInt(int a, int b) {
    return a < b ? a : b;
}
inline bool IncludeInt(int v, int lo, int hi) {
    return lo <= v && v <= hi;
}

// Typed numbers. Both skip leading white space and take an optional sign, then read as far as the
// number goes; false, and *value untouched, when the text does not start with one.
// A decimal integer; one beyond the int range is held at INT_MIN or INT_MAX.
bool HfcParseLeadingInt(const char* text, int* value);
// A decimal number: digits with an optional point and fraction and an optional exponent. Nothing
// else counts as a number ("nan", "inf", hexadecimal); one beyond the double range is held at the
// largest finite value of its sign.
bool HfcParseLeadingDecimal(const char* text, double* value);

// Fixed-width text fields. out holds n + 1 bytes.
// Copies at most n characters of in, drops trailing spaces and terminates out.
void ExtractString(char* out, const char* in, int n);
void ExtractString(char* text, int n);
// The trimmed text centred in a field of n characters, terminated at index n.
void CenteringString(char* text, int n);
// Copies in (up to its end or n characters) and pads with spaces to n characters; no terminator.
void FillSpaceString(char* out, const char* in, int n);
// Length-prefixed text to zero-terminated and back (at most 255 characters); out of the first holds
// 256 bytes, of the second 256 bytes including the length byte.
void HfcMacP2CStringCopy(char* out, const unsigned char* pascalText);
void HfcMacC2PStringCopy(unsigned char* pascalOut, const char* text);

// The current local time of day.
void GetSystemLocalTime(int* hour, int* minute, int* second);

// Debug output: the program writes no log, so HfcDebugPrintf does nothing and nothing may depend
// on it. For a developer, ZQ7_TRACE=1 in the environment writes each trace as one line to the
// standard error.
void HfcDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether the trace is on: for a trace that costs something to gather.
bool HfcIsTraceOn();
// One line for the user on the standard error, "zq7-editor: " and the text: for what the program
// can only say before or without its windows (a missing sound device, a wrong option).
void HfcNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The name the notices and traces begin with ("zq7-editor" unless set); a literal that outlives
// every notice.
void HfcSetProgramName(const char* name);
const char* HfcGetProgramName();
void HfcDebugStr(const char* text);
// Appends one formatted line to "EfDebug.txt" in the current folder.
void DebugFilePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The system version as the program asks for it (0x1070 to 0x107F was the one system whose large
// transfers needed an extra warning). Never such a system here: 0, unless a test sets another.
uint32_t HfcGetSystemVersion();
void HfcSetSystemVersion(uint32_t version);

// The processor-feature word (fixed; its one caller ignores it) and the processor type.
uint32_t HfcGetCpuSupport();
inline int HfcGetCpuType() {
    return 1;
}
