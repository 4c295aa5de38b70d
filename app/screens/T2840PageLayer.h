#pragma once

#include <cstdint>

#include "app/core/T2840HostListener.h"
#include "app/screens/T2840HostRegistration.h"
#include "app/screens/T2840LayerBase.h"

class CT2840AllData;
class CT2840GlobalData;

// A page of the editor, or a part of one: a layer of controls over its own background picture
// that hears the host while it exists and finds the document by its data id.
class CT2840PageLayer : public CT2840LayerBase, public CT2840HostListener {
public:
    CT2840PageLayer() = default;
    ~CT2840PageLayer() override;

    // Leaves the host's listeners, then the window.
    bool Destroy() override;

    int GetDataId() const { return m_iDataId; }
    // The document the data manager holds under the data id, and its global data; null without.
    CT2840AllData* GetDocument() const;
    CT2840GlobalData* GetGlobalData() const;

protected:
    // The background picture of the name, the data id, the framework layer in the window (its
    // OnCreate makes the controls), opaque where the picture covers it, the host's notifications,
    // and a first drawing without forcing.
    bool CreatePageLayer(const char* background, int x, int y, int width, int height, CEfWindowBase* parent,
                         int dataId);

private:
    int32_t m_iDataId = 0;
    CT2840HostRegistration m_mRegistration;
};
