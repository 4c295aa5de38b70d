#pragma once

#include <string>

#include "platform/ui/HfcDialogBackend.h"

// The file chooser on GTK 3: a GtkFileChooserDialog (never the desktop portal's, which needs a
// session service), run application-modally in a nested run of the program's event loop, so the
// program's timers and posted events go on meanwhile. Answers as CHfcDialogBackend::RunFileChooser.
int HfcGtkRunFileChooser(const tagHfcFileChooserParam& chooser, std::string* path);
