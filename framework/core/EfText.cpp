/*
 * Checks UTF-8 one sequence at a time and makes a printable form of arbitrary bytes.
 * EfUtf8SequenceLength does the decoding work; the other two step through the text by the length
 * it returns and treat 0 as a malformed byte.
 */
#include "framework/core/EfText.h"

#include <cstdio>

size_t EfUtf8SequenceLength(const std::string& text, size_t at) {
    if (at >= text.size()) return 0;
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    // The lead byte gives the length and the range the second byte must lie in (which rules out
    // overlong forms, surrogates and values past U+10FFFF); the others are 80-BF.
    size_t length;
    // Only the second byte's range ever narrows: E0 80 would be overlong, ED A0 would start a
    // surrogate, and F4 90 would be U+110000.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // at is below the size here, so the subtraction can't wrap.
    if (text.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[at + i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// An empty text counts as valid.
bool EfIsValidUtf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = EfUtf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string EfPrintableText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    auto escape = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
            char escaped[8];
            // The cast keeps a byte from 80 up from being sign-extended, so two digits are enough.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
            shown += escaped;
        }
    };
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t length = EfUtf8SequenceLength(text, at);
        // C1 controls are U+0080 to U+009F: C2 80 to C2 9F.
        const bool control = c < 0x20 || c == 0x7F ||
                             (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
        if (length == 0) {
            // Only one byte is consumed, so reading resumes at the very next one: E2 82 41 becomes
            // \xE2\x82A, keeping the letter.
            escape(at, 1);
            ++at;
        } else if (control) {
            escape(at, length);
            at += length;
        } else {
            shown.append(text, at, length);
            at += length;
        }
    }
    return shown;
}
