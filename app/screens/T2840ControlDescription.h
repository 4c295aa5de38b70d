#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/ui/HfcAccessible.h"

class CEfControl;
class CEfWindowLayer;
class CHfcControl;
struct tagT2840PageArt;

// One control of a layer as it is told to a user who does not see it or works it from the
// keyboard: its kind, what it is called, what it does, and the one-of group it belongs to. A
// layer's rows stand in the order Tab goes through its controls: reading order, group by group.
//
// Names and tips are keys of the messages (resources/Messages.txt). A name may hold "%1", the text
// drawn on or beside the control: its button's label (T2840ButtonLabels), its own caption or text,
// or the page's caption beside it; "%2", the control's number (its index, from 1); "%3", the number
// or letter drawn at the control; "%4", the text the control shows. Without a key the name is "%1"
// alone.
struct tagT2840ControlDescription {
    const char* pszControl;
    EHfcRole eRole;
    const char* pszName;  // null: the text drawn
    const char* pszTip;   // null: none
    int32_t iGroup;       // 0: none
    // The control whose drawn text is "%1" (the caption of a row, say); null: this one.
    const char* pszTextOf;
    // A list of the string table whose entry at the control's index is "%1" instead; or null.
    const char* pszList;
    // Read, never focused: out of the Tab order (a value field's arrows).
    bool bReviewOnly = false;
};

// A caption drawn over a group of a layer's controls: the rows from its first to its last are the
// group, which a screen reader names on entering it. The words are the caption's, or the text a
// label of the layer shows (a controller's title).
struct tagT2840PanelDescription {
    const char* pszCaption;  // null: the label's text
    const char* pszFirst;
    const char* pszLast;
    const char* pszLabel = nullptr;
};

// A layer's rows, the art of its background whose captions stand beside its controls, and the
// groups its captions stand over.
struct tagT2840LayerDescription {
    const tagT2840ControlDescription* pRows;
    int32_t iCount;
    const tagT2840PageArt* pArt;
    const tagT2840PanelDescription* pPanels = nullptr;
    int32_t iPanelCount = 0;
};

// Each layer's.
extern const tagT2840LayerDescription g_mToolBarDescription;
extern const tagT2840LayerDescription g_mSampleLibrarianDescription;
extern const tagT2840LayerDescription g_mProgramMemoryDescription;
extern const tagT2840LayerDescription g_mGlobalStripDescription;
extern const tagT2840LayerDescription g_mSettingsDescription;
extern const tagT2840LayerDescription g_mSelectorDescription;
extern const tagT2840LayerDescription g_mSwitchLayerDescription;
extern const tagT2840LayerDescription g_mSliderLayerDescription;
extern const tagT2840LayerDescription g_mXyPadLayerDescription;
extern const tagT2840LayerDescription g_mAboutDescription;

// The row of a control's name, or null.
const tagT2840ControlDescription* T2840FindDescription(const tagT2840LayerDescription& description,
                                                       const char* control);
// Each of a layer's own controls with its row, found once while the layer's list of controls stays
// as it is (a page described at every change of what it shows looks nothing up again).
struct tagT2840DescriptionCache {
    uint64_t changes = ~uint64_t(0);
    std::unordered_map<const CHfcControl*, std::pair<CEfControl*, const tagT2840ControlDescription*>> rows;
};

// What the row of one of the layer's own controls (not a part of another one) says of it, with
// what the control holds and how it stands now; false for a control without a row. Briefly: only
// its role, order, group, review-only, sensitive and checked, none of its words.
bool T2840DescribeControl(const tagT2840LayerDescription& description, CEfWindowLayer* layer,
                          CHfcControl* control, tagHfcAccessible* out,
                          tagT2840DescriptionCache* cache = nullptr, bool briefly = false);
// The text of a message key, read once and kept; the key itself when the messages lack it.
const std::string& T2840MessageText(const char* key);
