#pragma once

// The words the About picture draws above its texts: the program's name and what it is. The
// picture is drawn from them and a screen reader reads them from them.
inline constexpr const char* kT2840AboutHeading = "ZQ7+ Editor";
inline constexpr const char* kT2840AboutSubheading = "Librarian and editor for the effects sampler";
