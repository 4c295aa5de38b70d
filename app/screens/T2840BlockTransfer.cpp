/*
 * Blocks are passed on as plain bytes under a type name, which is first turned into a number; -1
 * for that number refuses the call. Both readers check the size before they allocate and then copy
 * the data. T2840TrackButtonDrag runs a whole drag in one call: it marks the button, builds the
 * picture and the record, tracks, gives up the mouse and clears the mark.
 */
#include "app/screens/T2840BlockTransfer.h"

#include "app/screens/T2840Button.h"
#include "app/screens/T2840TextButton.h"
#include "framework/core/EfMessageManager.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcClipboard.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"

namespace {

bool Reserve(std::vector<unsigned char>* block, int32_t size) {
    // A failed allocation becomes a failed read. The callers have ruled out negative sizes, which
    // would turn into huge ones as size_t.
    try {
        block->assign(size_t(size), 0);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

bool T2840IsCopyDrag(int modifiers) {
    // One of the two bits is enough, whatever else is set: 5 & 6 is 4, a copy; 1 & 6 is 0, no
    // copy.
    return (modifiers & (2 | 4)) != 0;
}

bool T2840PutOnClipboard(const char* typeName, const void* data, int32_t size) {
    const int32_t type = GetClipboardType(typeName);
    if (type == -1 || !data || size <= 0) return false;
    CHfcClipboard clipboard;
    clipboard.Open(nullptr);
    const bool put = clipboard.SetData(uint32_t(type), data, size);
    clipboard.Close();
    return put;
}

bool T2840ReadClipboard(const char* typeName, int32_t maxSize, std::vector<unsigned char>* block) {
    const int32_t type = GetClipboardType(typeName);
    if (type == -1 || !block) return false;
    CHfcClipboard clipboard;
    clipboard.Open(nullptr);
    bool read = false;
    if (clipboard.IsFormatAvailable(uint32_t(type))) {
        const int32_t size = clipboard.GetSize(uint32_t(type));
        // The size is checked before anything is allocated. When GetData fails, the block has
        // already been resized, so its contents count only when the answer is true.
        read = size > 0 && size <= maxSize && Reserve(block, size) &&
               clipboard.GetData(uint32_t(type), block->data(), size);
    }
    clipboard.Close();
    return read;
}

int T2840FindDragRecord(const CHfcDragFlavor* flavor, const char* typeName) {
    const int32_t type = GetClipboardType(typeName);
    // Without this test, -1 would be compared as 0xFFFFFFFF with the records' types.
    if (!flavor || type == -1) return -1;
    for (int i = 0; i < flavor->GetCount(); ++i)
        if (flavor->GetType(i) == uint32_t(type)) return i;
    return -1;
}

bool T2840ReadDragRecord(const CHfcDragFlavor* flavor, const char* typeName, int32_t maxSize,
                         std::vector<unsigned char>* block) {
    const int index = T2840FindDragRecord(flavor, typeName);
    if (index < 0 || !block) return false;
    const int32_t size = flavor->GetDataSize(index);
    return size > 0 && size <= maxSize && Reserve(block, size) && flavor->GetData(index, block->data(), size);
}

bool T2840IsButtonDragTracking(CEfControl* button) {
    // The two button classes keep separate marks, so each is tried in turn; a null button fails
    // both casts.
    if (auto* plain = dynamic_cast<CT2840Button*>(button)) return plain->GetButtonDragTracking();
    if (auto* text = dynamic_cast<CT2840TextButton*>(button)) return text->GetButtonDragTracking();
    return false;
}

void T2840SetButtonDragTracking(CEfControl* button, bool tracking) {
    if (auto* plain = dynamic_cast<CT2840Button*>(button)) plain->SetButtonDragTracking(tracking);
    if (auto* text = dynamic_cast<CT2840TextButton*>(button)) text->SetButtonDragTracking(tracking);
}

int T2840TrackButtonDrag(CEfWindowLayer* page, CEfControl* button, const char* typeName, const void* data,
                         int32_t size, int x, int y) {
    const int32_t type = GetClipboardType(typeName);
    CHfcControl* platform = button ? button->GetHfcControl() : nullptr;
    // Everything is checked before the mark is set, so an early return leaves no button marked.
    if (!page || !platform || type == -1 || !data || size <= 0) return kT2840DragNone;
    T2840SetButtonDragTracking(button, true);

    const tagHfcRect r = platform->GetRect();
    const int width = r.right - r.left, height = r.bottom - r.top;
    CHfcDragFlavor flavor;
    // The image at the page's scale, which its pixels are copied from.
    const CHfcBmp* drawn = page->GetOffscreen() ? page->GetOffscreen()->GetBitmap() : nullptr;
    flavor.Create(width, height, drawn ? drawn->GetScale() : tagHfcScale{});
    if (CHfcOffscreenContext* picture = flavor.GetDragImage()) {
        // The white comes first, so the card is still filled when the page has no offscreen
        // picture to copy.
        picture->SetBrushColor(0xFFFFFFFF);
        picture->FillRect(0, 0, width, height);
        if (CHfcOffscreenContext* layer = page->GetOffscreen())
            picture->CopyBmp(0, 0, width, height, layer->GetBitmap(), r.left, r.top);
    }
    flavor.AddData(uint32_t(type), data, size, -1);
    // The offset is negative because it runs from the pointer to the picture's corner: a press at
    // (12, 5) gives (-12, -5).
    const int effect = flavor.TrackDrag(-x, -y);

    // The mouse is released only while this button holds it; another listener's capture is left
    // alone.
    if (CHfcMouse* mouse = CHfcMouse::GetInstance())
        if (mouse->GetCapture() == static_cast<CHfcMouseListener*>(platform)) mouse->ReleaseCapture();
    T2840SetButtonDragTracking(button, false);
    return effect;
}

void T2840SendMessage(int type, CEfMessageManagerListener* sender) {
    if (CEfMessageManager* manager = GetMessageManager())
        manager->SendMessage(EfMakeMessage(type, -1, -1, -1, -1), sender);
}
