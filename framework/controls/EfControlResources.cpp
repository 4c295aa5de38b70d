/*
 * Turns the pointers and name fields of records into pictures, fonts and strings that controls can
 * use, and erases their areas. Both resolvers prefer the given pointer, look the name up only when
 * it is null, and check the result with Usable.
 */
#include "framework/controls/EfControlResources.h"

#include <cstring>

#include "framework/core/EfFontManager.h"
#include "framework/core/EfResourceManager.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"

namespace {

bool Usable(const CHfcBmp* bmp) {
    return bmp && bmp->GetWidth() > 0 && bmp->GetHeight() > 0;
}

}  // namespace

void EfCopyText(char* buffer, const char* text, int size) {
    if (!buffer || size < 1) return;
    std::strncpy(buffer, text ? text : "", size_t(size) - 1);
    // strncpy writes no terminator when the text fills the count, so it is set here: size 4 and
    // "abcdef" give "abc".
    buffer[size - 1] = 0;
}

void EfCopyName(char (&to)[32], const char* from) {
    std::memset(to, 0, sizeof to);
    if (from) std::strncpy(to, from, sizeof to - 1);
}

CHfcBmp* EfResolveBitmap(CHfcBmp* given, const char (&name)[32]) {
    if (!given) {
        // The extra byte stays zero, so a name filling all 32 characters still ends.
        char terminated[33] = {};
        std::memcpy(terminated, name, sizeof name);
        if (terminated[0]) given = GetBitmap(terminated);
    }
    // A given bitmap without a size yields null; the name is not tried in its place.
    return Usable(given) ? given : nullptr;
}

tagHfcBmpFontInfo* EfResolveFont(tagHfcBmpFontInfo* given, const char (&name)[32]) {
    if (!given) {
        char terminated[33] = {};
        std::memcpy(terminated, name, sizeof name);
        if (terminated[0]) given = GetBmpFontInfo(terminated);
    }
    return given && Usable(given->pBmp) ? given : nullptr;
}

bool EfResolveTextGlyphs(bool proportional, tagHfcBmpFontInfo* font, CHfcBmp* glyphs, const char (&name)[32],
                         tagHfcBmpFontInfo** fontOut, CHfcBmp** glyphsOut) {
    *fontOut = proportional ? EfResolveFont(font, name) : nullptr;
    *glyphsOut = proportional ? (*fontOut ? (*fontOut)->pBmp : nullptr) : EfResolveBitmap(glyphs, name);
    return *glyphsOut != nullptr;
}

void EfEraseFromBackground(CHfcDrawContext* dc, const tagHfcRect& rect, CHfcBmp* background, int backX,
                           int backY) {
    if (!dc) return;
    tagHfcRect area = rect;
    // Clearing comes first, since it would otherwise wipe the copied background.
    dc->ClearRect(&area);
    if (background) dc->CopyBmp(&area, background, backX, backY);
}
