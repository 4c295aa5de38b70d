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

// The window system's modifier state (its masks: Shift 1 << 0, Control 1 << 2, Mod1 1 << 3, Mod4
// 1 << 6, and the toolkit's Super 1 << 26) as the system's bits: shift 1, command 2 (Control),
// option 4 (Mod1, Alt), control 8 (Super or Mod4). The third level of a keyboard (AltGr, on Mod5 or
// another spare modifier) and the locks give nothing: what they type is typed.
int HfcTranslateModifiers(uint32_t state);

// The modifier bits of a chord: a key held with any of them types nothing into a field.
constexpr int kHfcChordModifiers = 2 | 4 | 8;
