#pragma once

#include "app/screens/T2840LayerBase.h"

// A page not built yet: its bare panel, so that its tab shows an empty page rather than nothing.
class CT2840BlankPageLayer : public CT2840LayerBase {
public:
    CT2840BlankPageLayer() = default;
    ~CT2840BlankPageLayer() override = default;

    bool Create(int x, int y, int width, int height, CEfWindowBase* parent) override;
};
