#pragma once

// The program's version, as the build names it ("1.0.0"); "unknown" in a build that does not say.
const char* T2840GetVersion();
