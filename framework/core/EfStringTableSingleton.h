#pragma once

#include "framework/core/EfSingleton.h"
#include "framework/core/EfStringTable.h"

// The reference-counted process-wide string table of class T.
template <class T>
using CEfStringTableSingleton = CEfSingleton<T, CEfStringTable>;
