#pragma once

// The program's version, as the build names it ("1.0.0"); "unknown" in a build that does not say.
const char* T2840GetVersion();
// The program's name for the desktop, in reverse-DNS form: its entry's, its metadata's and its
// icon's name, and its windows' class.
const char* T2840GetApplicationId();
