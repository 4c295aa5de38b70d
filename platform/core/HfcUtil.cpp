/*
 * Helpers that mostly work on memory the caller owns and passes in. The two number parsers share
 * one scan of white space and sign, centring a field starts by trimming it, and notices and traces
 * go through one line writer. The little state kept between calls (program name, system version,
 * processor word) sits in atomics, so threads may use it without a lock.
 */
#include "platform/core/HfcUtil.h"

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

void HfcSetPoint(tagHfcPoint* p, int32_t x, int32_t y) {
    p->x = x;
    p->y = y;
}

void HfcSetRect(tagHfcRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
}

// Built in a local first, so writing out can't disturb a or b while they are read. An empty
// rectangle gets no special treatment: {0,0,0,0} with {10,10,20,20} gives {0,0,20,20}.
void HfcUnionRect(tagHfcRect* out, const tagHfcRect* a, const tagHfcRect* b) {
    const tagHfcRect u = {a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                          a->right > b->right ? a->right : b->right,
                          a->bottom > b->bottom ? a->bottom : b->bottom};
    *out = u;
}

void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b) {
    b->x += a->x;
    b->y += a->y;
}

void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b) {
    b->x -= a->x;
    b->y -= a->y;
}

bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b) {
    return a->x == b->x && a->y == b->y;
}

// Works on the unsigned value so the right shift brings in zeros, not the sign bit: 0x1234 becomes
// 0x3412.
int16_t EfSwapInt16(int16_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    return static_cast<int16_t>(static_cast<uint16_t>((v >> 8) | (v << 8)));
}

int32_t EfSwapInt32(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

void HfcSwap32(void* word) {
    HfcSwap32Array(word, 1);
}

// Swaps byte by byte in place, so words needs no alignment.
void HfcSwap32Array(void* words, size_t count) {
    unsigned char* p = static_cast<unsigned char*>(words);
    for (size_t i = 0; i < count; ++i, p += 4) {
        unsigned char t = p[0];
        p[0] = p[3];
        p[3] = t;
        t = p[1];
        p[1] = p[2];
        p[2] = t;
    }
}

void* HfcMemAlloc(size_t size) {
    return std::malloc(size);
}
void* HfcMemRealloc(void* p, size_t size) {
    return std::realloc(p, size);
}
void HfcMemFree(void* p) {
    std::free(p);
}
void HfcMemSet(void* p, int value, size_t size) {
    std::memset(p, value, size);
}
void* HfcMemAllocClear(size_t size) {
    // A size of 0 asks for one byte, so null means the allocation failed.
    return std::calloc(1, size ? size : 1);
}

// The old content is not kept, unlike with a plain realloc. When a nonzero size can't be had, the
// answer is null and p is still the caller's to free.
void* HfcMemReallocClear(void* p, size_t size) {
    void* block = std::realloc(p, size);
    if (block) std::memset(block, 0, size);
    return block;
}

// Allocates alignment + 4 bytes more than asked, the most that the aligned address can lie past
// the start. With alignment 16 and malloc answering 4096, base is 4100, the aligned address 4112
// and the stored distance 16.
void* HfcAlignedAlloc(size_t size, size_t alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    // Keeps the sum passed to malloc from wrapping round to a small block.
    if (size > SIZE_MAX - alignment - 4) return nullptr;
    unsigned char* start = static_cast<unsigned char*>(std::malloc(size + alignment + 4));
    if (!start) return nullptr;
    // The first aligned address above start + 4; the distance back is kept in the word below it.
    const uintptr_t base = reinterpret_cast<uintptr_t>(start) + 4;
    const uintptr_t aligned = (base + alignment) & ~static_cast<uintptr_t>(alignment - 1);
    unsigned char* p = reinterpret_cast<unsigned char*>(aligned);
    const uint32_t distance = static_cast<uint32_t>(p - start);
    std::memcpy(p - 4, &distance, 4);
    return p;
}

void HfcAlignedFree(void* p) {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p);
    uint32_t distance;
    // Finds the start of the block through the distance HfcAlignedAlloc stored, so a pointer from
    // plain malloc must not come here.
    std::memcpy(&distance, block - 4, 4);
    std::free(block - distance);
}

// Bytes compare as unsigned, so those above 127 sort after ASCII. Folding to lower case puts '_'
// (95) before the letters (97 to 122). An n of 0 or less answers 0.
int StrCompareNCS(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past the white space and the sign; *negative tells the sign.
const char* SkipToDigits(const char* text, bool* negative) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    *negative = *text == '-';
    // One sign at most is passed: "+-5" or "- 5" stops short of a digit, and both parsers refuse
    // it.
    if (*text == '-' || *text == '+') ++text;
    return text;
}

}  // namespace

bool HfcParseLeadingInt(const char* text, int* value) {
    if (!text || !value) return false;
    bool negative = false;
    const char* p = SkipToDigits(text, &negative);
    if (!IsDigit(*p)) return false;
    // Counted toward the sign's side, so INT_MIN itself fits.
    long long v = 0;
    for (; IsDigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        // Held one above INT_MAX, so a long run of digits can't overflow v: the next step reaches
        // at most 21474836489. "3000000000" ends as 2147483647.
        if (v > 1LL + INT_MAX) v = 1LL + INT_MAX;
    }
    *value = negative ? int(std::max(-v, (long long)INT_MIN)) : int(std::min(v, (long long)INT_MAX));
    return true;
}

bool HfcParseLeadingDecimal(const char* text, double* value) {
    if (!text || !value) return false;
    bool negative = false;
    const char* start = SkipToDigits(text, &negative);
    const char* p = start;
    bool digits = false;
    while (IsDigit(*p)) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) ++p, digits = true;
    }
    if (!digits) return false;
    // An exponent counts only when digits follow it: "12e" is 12.
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            p = e;
        }
    }
    // Only the checked characters reach the conversion, which reads a point whatever the locale.
    const std::string number(start, p);
    double v = g_ascii_strtod(number.c_str(), nullptr);
    // A number such as "1e999" converts to infinity, which is replaced before the sign is put
    // back.
    if (!std::isfinite(v)) v = DBL_MAX;
    *value = negative ? -v : v;
    return true;
}

// Each character is written at the index it was read from, so out may be in itself. Trailing
// spaces go after the cut to n: "AB  CD" with n 4 gives "AB".
void ExtractString(char* out, const char* in, int n) {
    if (n < 0) n = 0;
    int length = 0;
    while (length < n && in[length] != '\0') {
        out[length] = in[length];
        ++length;
    }
    while (length > 0 && out[length - 1] == ' ') --length;
    out[length] = '\0';
}

void ExtractString(char* text, int n) {
    ExtractString(text, text, n);
}

// The cut to n comes before leading spaces are skipped, so those count against the width: "  ABCD"
// with n 4 becomes " AB ". An odd space goes to the right: "AB" in 5 has one before and two after.
void CenteringString(char* text, int n) {
    if (n < 0) n = 0;
    ExtractString(text, n);
    const char* start = text;
    while (*start == ' ') ++start;
    const int length = static_cast<int>(std::strlen(start));
    const int before = (n - length) / 2;
    std::memmove(text + before, start, length);
    std::memset(text, ' ', before);
    std::memset(text + before + length, ' ', n - before - length);
    text[n] = '\0';
}

void FillSpaceString(char* out, const char* in, int n) {
    int i = 0;
    for (; i < n && in[i] != '\0'; ++i) out[i] = in[i];
    for (; i < n; ++i) out[i] = ' ';
}

void HfcMacP2CStringCopy(char* out, const unsigned char* pascalText) {
    const int length = pascalText[0];
    std::memmove(out, pascalText + 1, length);
    out[length] = '\0';
}

void HfcMacC2PStringCopy(unsigned char* pascalOut, const char* text) {
    size_t length = std::strlen(text);
    if (length > 255) length = 255;
    std::memmove(pascalOut + 1, text, length);
    // Written last: when converting in place, this byte holds the text's first character until the
    // move is done.
    pascalOut[0] = static_cast<unsigned char>(length);
}

void GetSystemLocalTime(int* hour, int* minute, int* second) {
    const time_t now = std::time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    if (hour) *hour = local.tm_hour;
    if (minute) *minute = local.tm_min;
    if (second) *second = local.tm_sec;
}

namespace {

// One line to the standard error in one write, so lines of several threads never interleave.
void WriteLine(const char* prefix, const char* format, va_list args) {
    char text[1024];
    int n = std::snprintf(text, sizeof text, "%s", prefix);
    if (n < 0) return;
    const int body = std::vsnprintf(text + n, sizeof text - static_cast<size_t>(n), format, args);
    if (body < 0) return;
    // vsnprintf answers the untruncated length, so the sum is held to 1022, leaving room for the
    // newline; a longer message is cut.
    n = std::min(n + body, static_cast<int>(sizeof text) - 2);
    if (n == 0 || text[n - 1] != '\n') text[n++] = '\n';
    std::fwrite(text, 1, static_cast<size_t>(n), stderr);
    std::fflush(stderr);
}

}  // namespace

namespace {
std::atomic<const char*> g_pProgramName{"zq7-editor"};
}  // namespace

// Stores the pointer, not a copy of the text; null brings the default name back.
void HfcSetProgramName(const char* name) {
    g_pProgramName.store(name ? name : "zq7-editor");
}

const char* HfcGetProgramName() {
    return g_pProgramName.load();
}

bool HfcIsTraceOn() {
    const char* trace = std::getenv("ZQ7_TRACE");
    // Looked up on each call. Unset, empty or "0" is off; other values, even "no", turn the trace
    // on.
    return trace && *trace && std::strcmp(trace, "0") != 0;
}

void HfcDebugPrintf(const char* format, ...) {
    if (!HfcIsTraceOn()) return;
    va_list args;
    va_start(args, format);
    WriteLine((std::string(g_pProgramName.load()) + " trace: ").c_str(), format, args);
    va_end(args);
}

void HfcNotice(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine((std::string(g_pProgramName.load()) + ": ").c_str(), format, args);
    va_end(args);
}

void HfcDebugStr(const char* text) {
    std::fputs(text ? text : "", stdout);
    std::fputc('\n', stdout);
}

// Closing the file after each line hands the text to the system at once; when the file can't be
// opened, the line is dropped.
void DebugFilePrintf(const char* format, ...) {
    FILE* f = std::fopen("EfDebug.txt", "a");
    if (!f) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fputc('\n', f);
    std::fclose(f);
}

namespace {
std::atomic<uint32_t> g_uSystemVersion{0};
}  // namespace

uint32_t HfcGetSystemVersion() {
    return g_uSystemVersion.load();
}

void HfcSetSystemVersion(uint32_t version) {
    g_uSystemVersion.store(version);
}

uint32_t HfcGetCpuSupport() {
    static std::atomic<uint32_t> s_uSupport{0};
    if (s_uSupport.load() == 0) s_uSupport.store(77);
    return s_uSupport.load();
}
