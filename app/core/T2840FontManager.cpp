/*
 * Makes a font from each record by joining its widths and heights to its decoded glyph strip; a
 * strip that can't be used does not stop the loop or change the result.
 */
#include "app/core/T2840FontManager.h"

#include "app/core/T2840FontRecords.h"
#include "framework/core/EfResourceManager.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"

bool CT2840FontManager::OnCreate() {
    for (const tagT2840FontRecord& record : g_amT2840FontRecords) {
        tagHfcBmpFontInfo font{};
        font.pBmp = GetBitmap(record.pBitmapName);
        // Glyph c is read from rows c * height on: a strip shorter than 128 cells is not used.
        if (font.pBmp && (font.pBmp->GetWidth() <= 0 || font.pBmp->GetHeight() < 128 * record.iCellHeight)) {
            // With cells 12 pixels high, for example, a strip needs 128 * 12 = 1536 rows.
            HfcDebugPrintf("Glyph strip %s holds fewer than 128 cells.", record.pBitmapName);
            font.pBmp = nullptr;
        }
        for (int c = 0; c < 128; ++c) font.aiWidth[c] = font.aiAdvance[c] = record.aiWidth[c];
        font.iCellHeight = record.iCellHeight;
        font.iTextHeight = record.iTextHeight;
        AddFont(font, record.pFontName);
    }
    return true;
}
