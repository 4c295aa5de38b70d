#pragma once

#include "framework/core/EfFontManagerSingleton.h"

// The editor's three bitmap fonts, registered from the program's font records with their glyph
// strips from the bitmap resource manager, which must exist first.
class CT2840FontManager : public CEfFontManagerSingleton<CT2840FontManager> {
public:
    // Decodes the three strips and registers "TrebuchetMS12P", "TrebuchetMS13P" and
    // "TrebuchetMS12w7", in that order. A strip that is missing, or too short for 128 glyph cells,
    // leaves its font without glyphs: its text measures but draws nothing.
    bool OnCreate() override;
};
