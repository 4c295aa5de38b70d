#pragma once

#include <string>
#include <vector>

#include "app/screens/T2840PageLayout.h"
#include "tools/pictures/Painter.h"
#include "tools/pictures/PictureTable.h"

// The pages' backgrounds drawn from the pages' own layout tables: the panel, the sections around
// groups of controls with their titles and dividers, what lies under the read-outs, meters and
// wave lanes, and the captions beside the controls they name.

// The page art of a background picture with its laid-out controls (sizes from the picture table),
// or false for a picture that is no page.
bool FindPageArt(const tagPictureEntry& entry, const tagT2840PageArt** art,
                 std::vector<tagT2840LaidControl>* laid);

// Paints the art onto what the picture holds already (the panel is the caller's). False, with the
// reason, when the art names a control that is not laid out, or when a caption would lie under a
// control, over another caption or outside the picture.
bool PaintPageArt(const tagT2840PageArt& art, const std::vector<tagT2840LaidControl>& laid,
                  const tagFonts& fonts, CPicture& picture, std::string* error);
