#pragma once

#include "framework/ui/EfAlert.h"

// The question whether to save a modified document before it is closed.
class CT2840Alert : public CEfAlert {
public:
    enum { kAnswerSave = kAnswerDefault, kAnswerDontSave = kAnswerAlternate };

    // Names the document (at most 255 characters) with Save, Don't Save and Cancel; answers 2 for
    // Save, 3 for Don't Save, 0 for Cancel or when the question cannot be shown.
    int SaveAlert(const char* documentName, CHfcWindow* parent) {
        return CEfAlert::SaveAlert(documentName, parent);
    }
};
