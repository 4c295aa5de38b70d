#pragma once

#include <string>

class CHfcBmp;

// The tests' own pictures (the generator's test table): loaded with LoadPNG from the tests'
// resources folder. False, with the bitmap empty, when the picture is missing.
bool LoadTestPicture(CHfcBmp* bmp, const char* name);
// The folder the test pictures are drawn into.
std::string TestResourcesDirectory();
