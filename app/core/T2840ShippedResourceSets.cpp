#include "app/core/T2840ShippedResources.h"

namespace {

// The scale's suffix of a scaled picture's name ("@150.png"), or "" for a name of no set.
std::string ScaledSuffix(const std::string& name) {
    const size_t at = name.rfind('@');
    return at == std::string::npos ? std::string() : name.substr(at);
}

}  // namespace

std::vector<std::string> T2840ShippedScaledSet(const tagHfcScale& scale) {
    std::vector<std::string> names;
    if (scale.IsUnit()) return names;
    // Appended in turn: GCC 12's -Wrestrict misreads a sum that begins with a literal.
    std::string suffix = "@";
    suffix += std::to_string(scale.Percent());
    suffix += ".png";
    for (const std::string& name : T2840ShippedResources())
        if (ScaledSuffix(name) == suffix) names.push_back(name);
    return names;
}

std::vector<std::string> T2840ShippedResourcesAt(const tagHfcScale& scale) {
    std::vector<std::string> names;
    for (const std::string& name : T2840ShippedResources())
        if (ScaledSuffix(name).empty()) names.push_back(name);
    for (std::string& name : T2840ShippedScaledSet(scale)) names.push_back(std::move(name));
    return names;
}
