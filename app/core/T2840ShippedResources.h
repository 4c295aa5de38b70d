#pragma once

#include <string>
#include <vector>

#include "platform/core/HfcScale.h"

// The names of every resource the program ships in its resources folder, in name order: the list
// is made by the build from what it puts there, so it always holds what an installation must have.
const std::vector<std::string>& T2840ShippedResources();
// Those of them a start at scale needs: every resource that is not a picture of another scale's set
// ("<name>@<percent>.png"), and at a scale other than 100 % that scale's own set as well. A start
// looks only at these: the sets of the other zoom steps are many files, and each is looked at when
// a step first takes it.
std::vector<std::string> T2840ShippedResourcesAt(const tagHfcScale& scale);
// Only the pictures of scale's own set; none at 100 %.
std::vector<std::string> T2840ShippedScaledSet(const tagHfcScale& scale);
