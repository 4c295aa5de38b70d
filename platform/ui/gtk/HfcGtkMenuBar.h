#pragma once

#include <gtk/gtk.h>

#include <cstdint>

class CHfcMenuBar;

// The menu bar's widgets for the GTK window that shows it. The bar's GtkMenuBar may be packed
// anywhere in a window; its shortcuts go onto whichever window it is in. Attach packs it at the top
// of the box (of the window); false when the bar has no widgets or is packed already. Detach takes
// it out again: a window calls it before it is destroyed, since the widgets belong to the menu bar
// (a bar destroyed while packed takes itself out).
bool HfcGtkAttachMenuBar(CHfcMenuBar* menuBar, GtkWindow* window, GtkBox* box);
void HfcGtkDetachMenuBar(CHfcMenuBar* menuBar);

// The bar's widgets, or null (for tests and the window backend).
GtkWidget* HfcGtkGetMenuBarWidget(CHfcMenuBar* menuBar);
GtkAccelGroup* HfcGtkGetMenuBarAccelGroup(CHfcMenuBar* menuBar);
// The widget of the first item carrying the command, or null.
GtkWidget* HfcGtkGetMenuBarItem(CHfcMenuBar* menuBar, uint32_t command);

class CHfcMenuBarView;
// Makes the widgets of a loaded bar (the GTK backend's CreateMenuBarView).
CHfcMenuBarView* HfcGtkCreateMenuBarView(CHfcMenuBar* menuBar);
