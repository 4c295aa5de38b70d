#include "tests/support/TestPictures.h"

#include <string>

#include "platform/core/HfcResourceFile.h"
#include "platform/ui/HfcBmp.h"

std::string TestResourcesDirectory() {
    return ZQ7_TEST_RESOURCES;
}

bool LoadTestPicture(CHfcBmp* bmp, const char* name) {
    if (!bmp) return false;
    // The tests' folder stands in for the program's resources just for this load.
    const char* registered = HfcMacGetBundle();
    const std::string previous = registered ? registered : "";
    HfcMacSetBundle(ZQ7_TEST_RESOURCES);
    const bool loaded = bmp->LoadPNG(name, nullptr, 0);
    HfcMacSetBundle(previous.empty() ? nullptr : previous.c_str());
    return loaded;
}
