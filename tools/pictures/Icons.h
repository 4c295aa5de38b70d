#pragma once

#include <string>
#include <vector>

#include "tools/pictures/Pictures.h"

// The program's icon and an icon for each kind of its files, in the panel's colours with the amber
// accent: drawn for the window (into the resources) and for the desktop (a hicolor icon tree).
enum class EIcon { kApplication, kAllData, kSample, kMemories, kGlobal };

// Draws the icon into the size x size square at cr's origin; the smaller sizes leave out the
// details that would only blur there.
void DrawIcon(cairo_t* cr, EIcon icon, double size, const tagFonts& fonts);

// The window's icons, "AppIcon<size>.png" in the resources folder (their rows, for the contact
// sheet, are appended to drawn); false, with a message, on the first failure.
bool WriteWindowIcons(const char* program, const std::string& resources, const tagFonts& fonts,
                      std::vector<tagDrawnPicture>* drawn);
// The desktop's icons under folder: hicolor/<n>x<n>/apps/<id>.png and .../mimetypes/<type>.png in
// every size, and hicolor/scalable/ each as an SVG. The file types are named as their MIME types
// name their icons ("application-x-zq7-all-data").
bool WriteDesktopIcons(const char* program, const std::string& folder, const std::string& applicationId,
                       const tagFonts& fonts);
