#pragma once

#include <gtk/gtk.h>

#include <cstdint>

class CHfcMenuBar;

// The menu bar's widgets for the GTK window that shows it. Attach packs the bar's GtkMenuBar at the
// top of the box and puts its shortcuts on the window; false when the bar has no widgets or shows in
// another window already. Detach takes both away again: the window calls it before it is destroyed,
// since the widgets belong to the menu bar (a bar destroyed while attached detaches itself).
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
