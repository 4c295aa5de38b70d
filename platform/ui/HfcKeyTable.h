#pragma once

#include <cstdint>

// The system's code of a key: the character its callbacks receive and its key number.
struct tagHfcKeyCode {
    int32_t character;
    int32_t key;
};

// Translates a key as the window system names it (its keysym, and the Unicode character it types,
// 0 for none) into the system's character and key number: back space 8/8, escape 27/27, the
// keypad's Enter 13/13, the main Return 13/0, forward delete 0x7F/46, the arrows 0x1C to 0x1F /
// 37 to 40, tab 9, home 1, end 4, page up 11, page down 12, and every other character as its byte
// in the system's encoding with key number 0. False for keys the system has no code for (modifier
// and function keys, characters outside its encoding); those are not delivered.
bool HfcTranslateKey(uint32_t keysym, uint32_t unicode, tagHfcKeyCode* code);
