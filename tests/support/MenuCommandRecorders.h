#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/HfcAppBase.h"
#include "platform/core/HfcEventTarget.h"
#include "platform/core/HfcFourCC.h"

// An application that records every menu command but the close command, which it leaves to the
// window, as the program's does.
class CCommandRecordingApp : public CHfcAppBase {
public:
    int OnMacCommand(int command) override {
        if (uint32_t(command) == HfcFourCC("clos")) return kNotHandled;
        m_aCommands.push_back(uint32_t(command));
        return kHandled;
    }
    std::vector<uint32_t> m_aCommands;
};

// An event target standing for a window: records the commands it is handed ({'cmds', 1}) and
// counts every event.
class CCommandRecordingTarget : public CHfcEventTarget {
public:
    bool OnHfcEvent(const tagHfcEvent& event) override {
        ++m_iEvents;
        if (event.m_uClass == HfcFourCC("cmds") && event.m_uKind == 1)
            m_aCommands.push_back(uint32_t(event.m_aiParam[0]));
        return true;
    }
    std::vector<uint32_t> m_aCommands;
    int m_iEvents = 0;
};
