#pragma once

#include "platform/core/HfcAppBase.h"

// The platform application the framework builds on; it adds nothing to its base.
class CHfcApp : public CHfcAppBase {
public:
    CHfcApp() = default;
    ~CHfcApp() override = default;
};
