#pragma once

// The number a control shows for a value and the value a typed text stands for, as the value
// parameter and the value knob show and read them.

// "+%d" above 0 when the control's range reaches below 0 (minimum below 0), else "%d"; at most
// size - 1 characters and a terminator.
void EfFormatValueText(char* buffer, int value, int size, int minimum);
// The text's leading integer (held to the int range), or 0 when it has none.
int EfReadValueText(const char* text);
