#pragma once

#include "framework/controls/EfControl.h"
#include "framework/ui/EfContainerLayer.h"
#include "framework/ui/EfWindowLayer.h"

// A control of a window found by its name, and the layer that holds it: looked for in the layer, or
// in every layer a container shows, at any depth, in the order they were put in (the tool bar
// before the page, a strip before its sub-page). Null for both when none is found.
struct tagControlPlace {
    CEfControl* control = nullptr;
    CEfWindowLayer* layer = nullptr;
};

inline tagControlPlace FindControlPlace(const char* name, CEfWindowLayer* within) {
    if (auto* container = dynamic_cast<CEfContainerLayer*>(within)) {
        for (CEfWindowLayer* child : container->GetChildren())
            if (tagControlPlace found = FindControlPlace(name, child); found.control) return found;
        return {};
    }
    CEfControl* control = within ? within->EfGetControlByName(name) : nullptr;
    return control ? tagControlPlace{control, within} : tagControlPlace{};
}
