/*
 * Gives the page its background picture and no controls, and marks the layer opaque only when that
 * picture was found.
 */
#include "app/screens/T2840BlankPageLayer.h"

#include "framework/core/EfResourceManager.h"

bool CT2840BlankPageLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent) {
    SetBackground(GetBitmap("BG_ProgramMemoryEdit"));
    if (!CT2840LayerBase::Create(x, y, width, height, parent)) return false;
    SetOpaque(GetBackground() != nullptr);
    Refresh(false);
    return true;
}
