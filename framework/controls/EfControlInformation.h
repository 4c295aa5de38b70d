#pragma once

#include <cstdint>

// One control's description beside its record: its name, the data parameter it edits and the
// numbers its layer dispatches on. The framework reads only the name.
struct tagEfControlInformation {
    char m_szName[16];           // zero-terminated, 15 characters at most
    int32_t m_iParameterNumber;  // first field of the data id the control edits; -1 for none
    int32_t m_iSubIndex;         // second field of that data id; -1 for none
    int32_t m_iIndex;            // the item the control stands for among its kind; -1 for none
    int32_t m_iKind;             // a grouping number the owning layer dispatches on; -1 for none
    uint8_t m_abFlags[4];        // the owner's (the application's first one is its bound flag)
};
