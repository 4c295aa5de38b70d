#pragma once

class CEfControl;
class CEfWindowLayer;
class CHfcWindow;
class CT2840AllData;
class CT2840GlobalData;

// What every page of the editor does alike: it finds the document by its data id, shows its
// dialogs over its window and lets go of the mouse before a button acts.

// The document the data manager holds under the id, or null.
CT2840AllData* T2840DocumentOf(int dataId);
// The document's global data, or null.
CT2840GlobalData* T2840GlobalDataOf(int dataId);
// The platform window the layer shows in, or null.
CHfcWindow* T2840WindowOf(CEfWindowLayer* layer);
// A layer whose background covers all of it hides what lies beneath: the window composes nothing
// under it.
void T2840MarkOpaqueWhenCovered(CEfWindowLayer* layer, int width, int height);
// The mouse capture goes, whoever holds it.
void T2840ReleaseMouse();
// The text a control shows, drawn again only when it changes: a page sets all its texts at each
// visit, and most stand as they were. A field being typed into takes it whatever it shows.
void T2840ShowText(CEfControl* control, const char* text);
