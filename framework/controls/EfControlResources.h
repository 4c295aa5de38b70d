#pragma once

#include "platform/core/HfcTypes.h"

class CHfcBmp;
class CHfcDrawContext;
struct tagHfcBmpFontInfo;

// The bitmap a record names: the pointer it gives, or else the picture of the name (a name field
// of 32 characters need not end inside it). Null when there is none, or it did not decode: a
// control never stands on an empty picture.
CHfcBmp* EfResolveBitmap(CHfcBmp* given, const char (&name)[32]);
// The same for a bitmap font; a font without glyphs counts as missing.
tagHfcBmpFontInfo* EfResolveFont(tagHfcBmpFontInfo* given, const char (&name)[32]);
// The glyphs of a text control: in proportional mode its font (given, or by name) and the font's
// strip; else the glyph bitmap (given, or by name) and no font. False when they are missing.
bool EfResolveTextGlyphs(bool proportional, tagHfcBmpFontInfo* font, CHfcBmp* glyphs, const char (&name)[32],
                         tagHfcBmpFontInfo** fontOut, CHfcBmp** glyphsOut);
// At most size - 1 characters of text (null: none) and a terminator into buffer; nothing for a size
// below 1.
void EfCopyText(char* buffer, const char* text, int size);
// Copies a name field into a record's, cut to 31 characters and terminated.
void EfCopyName(char (&to)[32], const char* from);

// Clears rect and puts back the background under it, taken from the record's background point
// (backX, backY is the point under rect's top-left corner). The one way every control and its
// children erase, so that no seam shows where a composite and its parts meet.
void EfEraseFromBackground(CHfcDrawContext* dc, const tagHfcRect& rect, CHfcBmp* background, int backX,
                           int backY);
