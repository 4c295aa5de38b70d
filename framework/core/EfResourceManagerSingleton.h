#pragma once

#include "framework/core/EfResourceManager.h"
#include "framework/core/EfSingleton.h"

// The reference-counted process-wide bitmap resource manager of class T: the first call builds the
// table of names (decoding nothing).
template <class T>
using CEfResourceManagerSingleton = CEfSingleton<T, CEfResourceManager>;
