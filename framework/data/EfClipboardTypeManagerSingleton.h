#pragma once

#include "framework/core/EfSingleton.h"
#include "framework/data/EfClipboardTypeManager.h"

// The reference-counted process-wide clipboard type manager of class T: the first call creates the
// instance and registers its types (null when it registers nothing).
template <class T>
using CEfClipboardTypeManagerSingleton = CEfSingleton<T, CEfClipboardTypeManager>;
