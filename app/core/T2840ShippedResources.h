#pragma once

#include <string>
#include <vector>

// The names of every resource the program ships in its resources folder, in name order: the list
// is made by the build from what it puts there, so it always holds what an installation must have.
const std::vector<std::string>& T2840ShippedResources();
