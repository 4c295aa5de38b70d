// Draws every picture of the interface into a resources folder, and optionally a contact sheet
// and the tests' own pictures:
//   zq7-pictures --fonts <folder of the DejaVu fonts> <resources folder> [--sheet <file.png>]
//                [--tests <tests' resources folder> [--test-sheet <file.png>]]
//                [--icons <folder of the desktop's icon tree> --app-id <the application's id>]
// The same fonts and the same program always write the same bytes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/pictures/Icons.h"
#include "tools/pictures/Pictures.h"
#include "tools/pictures/TestPictures.h"

namespace {

// Draws each row of a table at scale into folder, under the scale's resource names; false, with a
// message, at the first failure. The pictures at 100 % are kept in drawn when it is given.
template <class Draw>
bool DrawTable(const char* program, const tagPictureEntry* table, int count, const std::string& folder,
               const tagFonts& fonts, Draw draw, std::vector<tagDrawnPicture>* drawn,
               tagHfcScale scale = {}) {
    for (int i = 0; i < count; ++i) {
        const tagPictureEntry& entry = table[i];
        CPicture picture(entry.iWidth, entry.iFrameHeight * entry.iFrames, scale);
        if (!draw(entry, fonts, picture)) {
            std::fprintf(stderr, "%s: no drawing for %s\n", program, entry.pName);
            return false;
        }
        const std::vector<uint32_t> pixels = picture.Pixels();
        if (drawn) drawn->push_back({&entry, pixels});
        const std::string path = folder + "/" + scale.ResourceName(entry.pName) + ".png";
        if (!WritePng(path, picture.DeviceWidth(), picture.DeviceHeight(), pixels, !scale.IsUnit())) {
            std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontDir, outDir, sheet, testDir, testSheet, iconDir, applicationId;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc)
            fontDir = argv[++i];
        else if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc)
            sheet = argv[++i];
        else if (!std::strcmp(argv[i], "--tests") && i + 1 < argc)
            testDir = argv[++i];
        else if (!std::strcmp(argv[i], "--test-sheet") && i + 1 < argc)
            testSheet = argv[++i];
        else if (!std::strcmp(argv[i], "--icons") && i + 1 < argc)
            iconDir = argv[++i];
        else if (!std::strcmp(argv[i], "--app-id") && i + 1 < argc)
            applicationId = argv[++i];
        else
            outDir = argv[i];
    }
    if (fontDir.empty() || outDir.empty() || iconDir.empty() != applicationId.empty()) {
        std::fprintf(stderr,
                     "usage: %s --fonts FONT_DIR OUT_DIR [--sheet FILE] [--tests DIR [--test-sheet FILE]]\n"
                     "       [--icons DIR --app-id ID]\n",
                     argv[0]);
        return 2;
    }
    tagFonts fonts;
    if (!fonts.Open(fontDir)) {
        std::fprintf(stderr, "%s: cannot open the DejaVu Sans fonts in %s\n", argv[0], fontDir.c_str());
        return 1;
    }
    std::vector<tagDrawnPicture> drawn;
    if (!DrawTable(argv[0], g_amPictures, kPictureCount, outDir, fonts, DrawEntry, &drawn)) return 1;
    // Each device scale a zoom step gives on a display of scale 1 or 2, drawn once.
    for (int32_t quarters = 1; quarters <= kHfcZoomSteps[kHfcZoomStepCount - 1] * kHfcMaxWindowScale;
         ++quarters)
        if (quarters != tagHfcScale::kUnit && HfcIsDrawnDeviceScale(quarters) &&
            !DrawTable(argv[0], g_amPictures, kPictureCount, outDir, fonts, DrawEntry, nullptr, {quarters}))
            return 1;
    if (!WriteWindowIcons(argv[0], outDir, fonts, &drawn)) return 1;
    if (!iconDir.empty() && !WriteDesktopIcons(argv[0], iconDir, applicationId, fonts)) return 1;
    if (!sheet.empty() && !WriteContactSheet(sheet, drawn, fonts)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], sheet.c_str());
        return 1;
    }
    if (testDir.empty()) return 0;
    std::vector<tagDrawnPicture> tests;
    if (!DrawTable(argv[0], g_amTestPictures, kTestPictureCount, testDir, fonts, DrawTestPicture, &tests))
        return 1;
    if (!testSheet.empty() && !WriteContactSheet(testSheet, tests, fonts)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], testSheet.c_str());
        return 1;
    }
    return 0;
}
