#pragma once

// The program's version, as the build names it ("0.1"); "unknown" in a build that does not say.
const char* T2840GetVersion();
