#pragma once

#include "framework/core/EfFontManager.h"
#include "framework/core/EfSingleton.h"

// The reference-counted process-wide bitmap font manager of class T: the first call registers the
// application's fonts.
template <class T>
using CEfFontManagerSingleton = CEfSingleton<T, CEfFontManager>;
