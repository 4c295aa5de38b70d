/*
 * Turns a control of a layer into the role, name, state and value a screen reader is given.
 * T2840DescribeControl finds the control's row, copies the fixed facts, and unless asked to be
 * brief builds the words: the text drawn on or near the control goes into a message, then the
 * panel, the label and the value are added. Messages are read from one file at the first request
 * and kept for the whole program, behind a lock. Rows are matched by control name, so a control
 * whose name has no row is not described.
 */
#include "app/screens/T2840ControlDescription.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "app/data/T2840SampleData.h"
#include "app/screens/T2840ButtonLabels.h"
#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840ControlWaveGraph.h"
#include "app/screens/T2840PageLayout.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlCheckBox.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/core/EfStringTable.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/controls/HfcControl.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcLocalizedString.h"
#include "platform/core/HfcResourceFile.h"

namespace {

// %1 to %9 of the text filled in, in one pass.
std::string Fill(const std::string& text, const std::vector<std::string>& fill) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // '1' gives 0, the first text. A character below '1' wraps round to a huge number and one
        // past the list is too large, so with four texts "%0" and "%5" stay as written, and so
        // does a '%' at the end.
        const size_t n = i + 1 < text.size() ? size_t(text[i + 1] - '1') : fill.size();
        if (text[i] == '%' && n < fill.size()) {
            // The text put in is not searched again, so a '%' inside a control's own text is
            // harmless.
            out += fill[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Words apart by one space each: a part of a name left empty leaves no gap.
std::string OneSpaced(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A space is dropped at the start and after another space; the loop below takes the one
        // left at the end.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

const char* TextOf(CHfcControl* control) {
    // The control's pointer value is read as a C string, so this is for controls that hold text.
    const char* text = control ? static_cast<const char*>(control->GetPtrValue()) : nullptr;
    return text ? text : "";
}

// The text drawn on the control, or beside it on the page.
std::string DrawnText(CEfControl* control, const tagT2840PageArt* art) {
    if (!control) return "";
    // The sources are tried from the closest to the farthest. A button whose picture has no label,
    // or a check box without a caption, goes on to the captions drawn on the page.
    if (auto* button = dynamic_cast<CEfControlButton*>(control))
        if (const char* label = T2840FindButtonLabel(button->GetRecord().szBitmapName)) return label;
    if (auto* box = dynamic_cast<CEfControlCheckBox*>(control))
        if (box->GetCaption()) return TextOf(box->GetCaption());
    // A popup is kept out even where it counts as a static text: it is named by the caption on the
    // page, not by what it shows.
    if (dynamic_cast<CEfControlStaticText*>(control) && !dynamic_cast<CEfControlPopupParameter*>(control))
        return TextOf(control->GetHfcControl());
    for (int i = 0; art && i < art->iCaptionCount; ++i) {
        const tagT2840Caption& caption = art->pCaptions[i];
        if ((caption.iStyle == kT2840Caption || caption.iStyle == kT2840Small) &&
            !std::strcmp(caption.pszControl, control->GetControlName()))
            return caption.pszText;
    }
    return "";
}

// The number or letter drawn at the control on the page (a memory's or a bank's), or "".
std::string DrawnNumber(CEfControl* control, const tagT2840PageArt* art) {
    for (int i = 0; control && art && i < art->iCaptionCount; ++i) {
        const tagT2840Caption& caption = art->pCaptions[i];
        if (caption.iStyle == kT2840Number && !std::strcmp(caption.pszControl, control->GetControlName()))
            return caption.pszText;
    }
    return "";
}

// The layer's own control that is this platform control, not a part of it.
CEfControl* RegisteredControl(CEfWindowLayer* layer, CHfcControl* control) {
    // Compares platform controls, so a part inside a composite control finds nothing here.
    for (int i = 0; layer && i < layer->EfGetControlCount(); ++i) {
        CEfControl* candidate = layer->EfGetControl(i);
        if (candidate->GetHfcControl() == control) return candidate;
    }
    return nullptr;
}

// What the wave graph shows, in words.
std::string WaveText(CT2840ControlWaveGraph* graph) {
    CT2840SampleData* sample = graph ? graph->GetSample() : nullptr;
    if (!sample || sample->GetLoadedSampleFrameLength() <= 0) return T2840MessageText("TextWaveEmpty");
    std::string slices;
    // Slices are told from 1: triggers 0 and 3 give "1 4".
    for (int i = 0; i < 8; ++i) {
        if (!sample->GetSliceTrigger(i)) continue;
        if (!slices.empty()) slices += ' ';
        slices += std::to_string(i + 1);
    }
    // Type 1 is a loop; any other value is told as one shot.
    const char* type =
        T2840FindButtonLabel(sample->GetSampleType() == 1 ? "ButtonSampleLoop" : "ButtonSampleOneShot");
    return Fill(
        T2840MessageText("TextWave"),
        {std::to_string(sample->GetLoadedSampleFrameLength()), std::to_string(sample->GetPlayStartPoint()),
         std::to_string(sample->GetPlayEndPoint()), type ? type : "", slices});
}

// A role whose control is on or off.
bool IsCheckable(EHfcRole role) {
    return role == EHfcRole::kPageTab || role == EHfcRole::kRadioButton || role == EHfcRole::kToggleButton ||
           role == EHfcRole::kCheckBox;
}

// The group whose caption stands over the row at index, if any.
void DescribePanel(const tagT2840LayerDescription& description, CEfWindowLayer* layer, int32_t index,
                   tagHfcAccessible* out) {
    for (int32_t i = 0; i < description.iPanelCount; ++i) {
        const tagT2840PanelDescription& panel = description.pPanels[i];
        const tagT2840ControlDescription* first = T2840FindDescription(description, panel.pszFirst);
        const tagT2840ControlDescription* last = T2840FindDescription(description, panel.pszLast);
        // Both ends belong to the panel, and the first panel that fits wins. In the sample
        // librarian "Bank" covers rows 1 to 4, so row 4 is in it and row 5 is not. A panel with an
        // end that has no row is passed over.
        if (!first || !last || index < first - description.pRows || index > last - description.pRows)
            continue;
        // Panels are numbered from 1.
        out->panel = i + 1;
        if (panel.pszCaption) {
            out->panelName = panel.pszCaption;
        } else if (CEfControl* label = layer ? layer->EfGetControlByName(panel.pszLabel) : nullptr) {
            // Read at every description, so the panel's name follows a title that changes.
            out->panelName = TextOf(label->GetHfcControl());
            out->panelLabelledBy = label->GetHfcControl()->GetSerial();
        }
        return;
    }
}

}  // namespace

const std::string& T2840MessageText(const char* key) {
    static std::mutex lock;
    // Never shrinks: a text handed out stays where it is.
    static std::map<std::string, std::string, std::less<>> texts;
    static std::string contents;
    static bool read = false;
    static const std::string none;
    if (!key) return none;
    // Held over both the search and the insertion, as the map and the file's contents are shared
    // by all callers.
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    if (!read) {
        // Set before the attempt, so a missing file is not looked for again; each key then stands
        // for itself.
        read = true;
        std::string path;
        if (HfcGetResourcePath("Messages.txt", &path)) CHfcFile::ReadWholeFile(path.c_str(), &contents);
    }
    std::string text;
    if (!HfcFindLocalizedString(contents, key, &text)) text = key;
    // A map's nodes do not move when others are added, so the reference can be used after the lock
    // is gone. A key without a text is kept too and not searched for twice.
    return texts.emplace(key, text).first->second;
}

const tagT2840ControlDescription* T2840FindDescription(const tagT2840LayerDescription& description,
                                                       const char* control) {
    // The first row of the name wins; a null name finds none.
    for (int i = 0; control && i < description.iCount; ++i)
        if (!std::strcmp(description.pRows[i].pszControl, control)) return &description.pRows[i];
    return nullptr;
}

bool T2840DescribeControl(const tagT2840LayerDescription& description, CEfWindowLayer* layer,
                          CHfcControl* control, tagHfcAccessible* out, tagT2840DescriptionCache* cache,
                          bool briefly) {
    CEfControl* own = nullptr;
    const tagT2840ControlDescription* row = nullptr;
    if (cache && layer) {
        // The cache holds only the change count, not the layer, so each layer needs a cache of its
        // own. Its starting count of all ones makes the first call fill it.
        if (cache->changes != layer->GetControlListChanges()) {
            cache->rows.clear();
            for (int i = 0; i < layer->EfGetControlCount(); ++i) {
                CEfControl* candidate = layer->EfGetControl(i);
                // A control without a row is stored with a null one, which the test below refuses.
                cache->rows[candidate->GetHfcControl()] = {
                    candidate, T2840FindDescription(description, candidate->GetControlName())};
            }
            cache->changes = layer->GetControlListChanges();
        }
        if (auto it = cache->rows.find(control); it != cache->rows.end()) std::tie(own, row) = it->second;
    } else {
        own = RegisteredControl(layer, control);
        row = own ? T2840FindDescription(description, own->GetControlName()) : nullptr;
    }
    // A row is found only through a control of the layer, so from here on own and layer are not
    // null either.
    if (!row || !out) return false;
    const tagEfControlInformation* info = own->GetControlInformation();
    out->role = row->eRole;
    // The place in the table is the Tab order, so moving a row changes how the user gets through
    // the page.
    out->order = int32_t(row - description.pRows);
    out->group = row->iGroup;
    out->reviewOnly = row->bReviewOnly;
    out->sensitive = control->IsEnabled();
    if (IsCheckable(row->eRole)) out->checked = own->GetValue() != 0;
    // Leaves before the message, string table and caption lookups, which are the costly part.
    if (briefly) return true;

    std::string drawn;
    if (row->pszList) {
        CEfStringTable* table = GetStringTable();
        const char* entry = table ? table->GetString(row->pszList, info->m_iIndex) : nullptr;
        drawn = entry ? entry : "";
    } else {
        // With pszTextOf the words come from another control, such as the label before a field.
        drawn = DrawnText(row->pszTextOf ? layer->EfGetControlByName(row->pszTextOf) : own, description.pArt);
    }
    // The list's order fixes the marks: %1 drawn text, %2 index plus one, %3 drawn number, %4
    // shown text. An index of 2 makes %2 "3". Without a key the drawn text is used as it is, its
    // spaces untouched.
    out->name = row->pszName ? OneSpaced(Fill(T2840MessageText(row->pszName),
                                              {drawn, std::to_string(info->m_iIndex + 1),
                                               DrawnNumber(own, description.pArt), TextOf(control)}))
                             : drawn;
    if (row->pszTip) out->description = T2840MessageText(row->pszTip);
    DescribePanel(description, layer, int32_t(row - description.pRows), out);
    // The caption it is named after, where that is a label read on its own.
    if (const tagT2840ControlDescription* caption =
            row->pszTextOf ? T2840FindDescription(description, row->pszTextOf) : nullptr)
        if (CEfControl* shown =
                caption->eRole == EHfcRole::kLabel ? layer->EfGetControlByName(row->pszTextOf) : nullptr)
            out->labelledBy = shown->GetHfcControl()->GetSerial();

    switch (row->eRole) {
        case EHfcRole::kSpinButton: {
            out->editable = true;
            out->typing = own->IsInTextEdit();
            out->hasValue = true;
            if (auto* field = dynamic_cast<CT2840ControlValueParameter*>(own)) {
                // The offset is added to the value and to both limits, so they agree with the
                // number on the screen: 0 to 15 with an offset of 1 is told as 1 to 16.
                const int offset = field->GetDisplayOffset();
                out->value = own->GetValue() + offset;
                out->minimum = own->GetMinValue() + offset;
                out->maximum = own->GetMaxValue() + offset;
                out->text = field->GetNumberField() ? TextOf(field->GetNumberField()) : "";
            } else {
                out->text = TextOf(control);
                // Other fields give the number their text begins with, or 0 when it begins with
                // none.
                out->value = std::strtod(out->text.c_str(), nullptr);
                out->minimum = own->GetMinValue();
                out->maximum = own->GetMaxValue();
            }
            break;
        }
        case EHfcRole::kText:
            out->editable = true;
            out->typing = own->IsInTextEdit();
            out->text = TextOf(control);
            break;
        case EHfcRole::kComboBox:
            if (auto* popup = dynamic_cast<CEfControlPopupParameter*>(own))
                out->text = popup->GetValueText() ? TextOf(popup->GetValueText()) : "";
            else
                out->text = TextOf(control);
            break;
        case EHfcRole::kLevelBar:
            out->hasValue = true;
            out->minimum = control->GetMinFloatValue();
            out->maximum = control->GetMaxFloatValue();
            // The level is held within its limits, then rounded for the words: with limits of -60
            // and 0, -75 is told as -60 and -12.6 as -13.
            out->value = std::max(out->minimum, std::min(double(control->GetFloatValue()), out->maximum));
            out->text = Fill(T2840MessageText("TextLevel"), {std::to_string(int(std::lround(out->value)))});
            break;
        case EHfcRole::kImage:
            // What the picture shows is its description, and its tooltip.
            if (auto* graph = dynamic_cast<CT2840ControlWaveGraph*>(own)) out->description = WaveText(graph);
            break;
        case EHfcRole::kLabel:
            out->text = TextOf(control);
            break;
        // Buttons, tabs and check boxes have no text or value to add; their state was set above.
        default:
            break;
    }
    return true;
}
