#pragma once

#include <string>

// The document the screenshots are taken of, made the way a user at work would have made it and
// the same on every run: a drum loop of two bars at 125 BPM imported into bank A, where the import
// finds its tempo and 8 beats, with slices 4 and 7 switched off; a one-shot stab in bank B; eight
// memories of chosen programs with recorded motions; the pad X and pad Y controls and a few
// external controllers assigned anew. The two sounds are synthesised here and written as WAVE
// files beside the document, which is saved as "Live Set.q7a" in folder. Answers the document's
// path, or an empty text (with the reason on the standard error) when a step failed.
std::string WriteScreenshotDocument(const std::string& folder);
