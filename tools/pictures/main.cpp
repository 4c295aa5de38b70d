// Draws every picture of the interface into a resources folder, and optionally a contact sheet:
//   zq7-pictures --fonts <folder of the DejaVu fonts> <resources folder> [--sheet <file.png>]
// The same fonts and the same program always write the same bytes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/pictures/Pictures.h"

int main(int argc, char** argv) {
    std::string fontDir, outDir, sheet;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc)
            fontDir = argv[++i];
        else if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc)
            sheet = argv[++i];
        else
            outDir = argv[i];
    }
    if (fontDir.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: %s --fonts FONT_DIR OUT_DIR [--sheet FILE]\n", argv[0]);
        return 2;
    }
    tagFonts fonts;
    if (!fonts.mRegular.Open(fontDir + "/DejaVuSans.ttf") ||
        !fonts.mBold.Open(fontDir + "/DejaVuSans-Bold.ttf")) {
        std::fprintf(stderr, "%s: cannot open the DejaVu Sans fonts in %s\n", argv[0], fontDir.c_str());
        return 1;
    }
    std::vector<tagDrawnPicture> drawn;
    for (const tagPictureSpec& spec : g_amPictures) {
        CPicture picture(spec.iWidth, spec.iFrameHeight * spec.iFrames);
        const bool ok =
            IsGlyphStrip(spec) ? DrawGlyphStrip(spec, fonts, picture) : DrawPicture(spec, fonts, picture);
        if (!ok) {
            std::fprintf(stderr, "%s: no drawing for %s\n", argv[0], spec.pName);
            return 1;
        }
        drawn.push_back({&spec, picture.Pixels()});
        const std::string path = outDir + "/" + spec.pName + ".png";
        if (!WritePng(path, spec.iWidth, spec.iFrameHeight * spec.iFrames, drawn.back().aPixels)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    if (!sheet.empty() && !WriteContactSheet(sheet, drawn, fonts)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], sheet.c_str());
        return 1;
    }
    return 0;
}
