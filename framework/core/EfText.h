#pragma once

#include <cstddef>
#include <string>

// Texts that come from outside (file and port names, a file's own text) shown where they may be
// anything: on a terminal, in a line of a log, in JSON.

// The length of the well-formed UTF-8 sequence that begins at text[at]: 1 to 4, or 0 when the byte
// there begins none (a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF, or a sequence cut short).
size_t EfUtf8SequenceLength(const std::string& text, size_t at);
// True when the whole text is well-formed UTF-8.
bool EfIsValidUtf8(const std::string& text);
// The text with every control character (C0, DEL and C1) and every byte that is not part of
// well-formed UTF-8 written as \xNN, the byte's value in hex: nothing in it moves a terminal or
// breaks a line.
std::string EfPrintableText(const std::string& text);
