#pragma once

#include <cstdint>
#include <vector>

class CEfControl;
class CEfMessageManagerListener;
class CEfWindowLayer;
class CHfcDragFlavor;

// How the pages move a block of the document (a memory's image, a controller's assignment)
// through the clipboard and through drags between their buttons. Blocks travel under the program's
// clipboard types by name; every block read back is only bytes until its owner has checked it.

// The drag effects a page answers.
enum : int { kT2840DragNone = 0, kT2840DragMove = 1, kT2840DragCopy = 2 };

// Ctrl (the habit here) or Alt (the unit's own) makes a drag copy instead of move.
bool T2840IsCopyDrag(int modifiers);

// Puts the block on the clipboard under the type; false when the type is unknown or the clipboard
// did not take it.
bool T2840PutOnClipboard(const char* typeName, const void* data, int32_t size);
// The clipboard's block of the type, at most maxSize bytes; false when there is none, it is
// larger, or it cannot be read.
bool T2840ReadClipboard(const char* typeName, int32_t maxSize, std::vector<unsigned char>* block);

// The index of the drag's first record of the type, or -1.
int T2840FindDragRecord(const CHfcDragFlavor* flavor, const char* typeName);
// The drag's first record of the type, at most maxSize bytes; false as for the clipboard.
bool T2840ReadDragRecord(const CHfcDragFlavor* flavor, const char* typeName, int32_t maxSize,
                         std::vector<unsigned char>* block);

// Drags a block from one of a page's buttons: the button is marked for the drag, the drag's
// picture is the button on a white card of its size, and the pointer holds it at the press
// point (x, y in the button). When the drag has ended, the button lets go of the mouse and of its
// mark, so that no late release is taken for a click and its next click is a click again (a
// toolkit's drag may take the pointer and never give the release back). Answers the drop's effect.
int T2840TrackButtonDrag(CEfWindowLayer* page, CEfControl* button, const char* typeName, const void* data,
                         int32_t size, int x, int y);

// Whether the button carries the mark of a drag started from it; false for a control that is no
// button of the editor.
bool T2840IsButtonDragTracking(CEfControl* button);
void T2840SetButtonDragTracking(CEfControl* button, bool tracking);

// Sends a message of the type without arguments through the message manager; nothing without one.
void T2840SendMessage(int type, CEfMessageManagerListener* sender);
