#pragma once

#include <memory>

#include "app/data/T2840DataProgress.h"

// The progress dialog as the window of a long data operation, shown application-modal over the
// host's main window; the maker a program with windows hands to CT2840DataProgress.
std::unique_ptr<CT2840ProgressWindow> T2840MakeDataProgressWindow(CT2840ProgressDialogListener* listener,
                                                                  int maximum, const char* comment,
                                                                  bool cancelEnable);
