// What the window tells of its controls to a user who does not see them: every control it lists
// on every page, sub-page and controller's layer has a kind and a name, the names say which where a
// label stands twice, and the labels drawn on the buttons are the names they go by.
#include "app/screens/T2840ControlDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/T2840Version.h"
#include "app/screens/T2840AboutLayer.h"
#include "app/screens/T2840AboutWindow.h"
#include "app/screens/T2840ButtonLabels.h"
#include "platform/ui/HfcAccessible.h"
#include "tests/app/screens/EditorTest.h"
#include "tools/pictures/PictureTable.h"

namespace {

// Where the window can stand: a page, the Global page's sub-page, the controller selected there.
struct tagView {
    const char* what;
    int page, subPage, controller;
};
constexpr tagView kViews[] = {
    {"Sample Librarian", 0, 0, 0},       {"Program Memory", 1, 0, 0},
    {"Global settings", 2, 0, 0},        {"a switch's assignment", 2, 1, 0},
    {"a slider's assignment", 2, 1, 14}, {"the XY pad's assignment", 2, 1, 16},
};

class ControlDescriptionsTest : public EditorTest {
protected:
    void Show(const tagView& view) {
        Host()->SetCurrentExtCtrlController(view.controller);
        Host()->SetCurrentGlobalPage(view.subPage);
        Host()->SetCurrentPage(view.page);
        Tick(2);
    }
    std::vector<tagHfcAccessible> Content() {
        std::vector<tagHfcAccessible> nodes;
        Window()->DescribeContent(&nodes);
        return nodes;
    }
    // The control of the name; a caption of the same words is a label beside it.
    const tagHfcAccessible* Named(const std::vector<tagHfcAccessible>& nodes, const std::string& name) {
        for (const tagHfcAccessible& node : nodes)
            if (node.name == name && node.role != EHfcRole::kLabel) return &node;
        ADD_FAILURE() << "nothing is named " << name;
        return nullptr;
    }
};

TEST_F(ControlDescriptionsTest, EveryControlShownHasAKindAndANameAndTheNamesSayWhich) {
    for (const tagView& view : kViews) {
        SCOPED_TRACE(view.what);
        Show(view);
        // Every control of every layer shown, as the layers list them, is described.
        int listed = 0;
        for (int i = 0; i < Window()->GetLayerCount(); ++i) {
            auto* layer = dynamic_cast<CEfWindowLayer*>(Window()->GetLayerByIndex(i));
            if (!layer || !layer->IsVisible()) continue;
            for (int c = 0; c < layer->EfGetControlCount(); ++c) {
                CEfControl* control = layer->EfGetControl(c);
                if (!control->GetHfcControl()->IsVisible()) continue;
                ++listed;
                tagHfcAccessible node;
                ASSERT_TRUE(Window()->DescribeOne(control->GetHfcControl(), &node))
                    << control->GetControlName();
                EXPECT_NE(node.role, EHfcRole::kNone) << control->GetControlName();
                EXPECT_FALSE(node.name.empty()) << control->GetControlName();
                EXPECT_EQ(node.name.find('%'), std::string::npos) << node.name;
            }
        }
        const std::vector<tagHfcAccessible> nodes = Content();
        EXPECT_EQ(int(nodes.size()), listed);
        // No two controls a user works go by one name.
        std::set<std::string> names;
        for (const tagHfcAccessible& node : nodes)
            if (node.focusable) {
                EXPECT_TRUE(names.insert(node.name).second) << "twice: " << node.name;
            }
    }
}

// A group of radio buttons or toggles is one Tab stop, as the toolkit's are: a one-of group's on
// its checked member, a group of toggles' on its first; every other control a user works its own,
// a value field's arrows none.
TEST_F(ControlDescriptionsTest, EachGroupIsOneTabStop) {
    for (const tagView& view : kViews) {
        SCOPED_TRACE(view.what);
        Show(view);
        std::map<std::pair<const void*, int32_t>, std::vector<const tagHfcAccessible*>> groups;
        const std::vector<tagHfcAccessible> nodes = Content();
        for (const tagHfcAccessible& node : nodes) {
            const bool grouped = node.group != 0 && node.role != EHfcRole::kPageTab;
            if (grouped && node.sensitive) groups[{node.layer, node.group}].push_back(&node);
            if (!grouped) {
                EXPECT_EQ(node.tabStop, node.focusable && node.sensitive) << node.name;
            }
        }
        // A value field is one stop: its arrows are read, never focused.
        for (const tagHfcAccessible& node : nodes)
            if (node.name == "Tempo up" || node.name == "Tempo down") {
                EXPECT_FALSE(node.focusable) << node.name;
            }
        for (const auto& [key, members] : groups) {
            std::vector<std::string> stops;
            for (const tagHfcAccessible* member : members)
                if (member->tabStop) stops.push_back(member->name);
            ASSERT_EQ(stops.size(), 1u) << members.front()->name;
            const tagHfcAccessible* stop = nullptr;
            for (const tagHfcAccessible* member : members)
                if (member->tabStop) stop = member;
            const bool anyChecked = std::any_of(members.begin(), members.end(),
                                                [](const tagHfcAccessible* m) { return m->checked; });
            if (stop->role == EHfcRole::kRadioButton && anyChecked) {
                EXPECT_TRUE(stop->checked) << stop->name;
            } else {
                EXPECT_EQ(stop, members.front()) << stop->name;
            }
        }
    }
}

// A control named after the caption beside it goes by that caption, described as a label.
TEST_F(ControlDescriptionsTest, AControlNamedAfterACaptionIsLabelledByIt) {
    Show(kViews[2]);
    const std::vector<tagHfcAccessible> nodes = Content();
    const tagHfcAccessible* field = Named(nodes, "Global MIDI Channel");
    ASSERT_NE(field, nullptr);
    const tagHfcAccessible* caption = nullptr;
    for (const tagHfcAccessible& node : nodes)
        if (node.serial == field->labelledBy) caption = &node;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->role, EHfcRole::kLabel);
    EXPECT_EQ(caption->name, "Global MIDI Channel");
    EXPECT_EQ(Named(nodes, "Open")->labelledBy, 0u);
}

TEST_F(ControlDescriptionsTest, KindsNamesAndStatesAreWhatTheUserSees) {
    struct tagExpected {
        int view;
        const char* name;
        EHfcRole role;
        bool checked;
    };
    const tagExpected expected[] = {
        {0, "Open", EHfcRole::kPushButton, false},
        {0, "Receive all", EHfcRole::kPushButton, false},
        {0, "Sample Librarian", EHfcRole::kPageTab, true},
        {0, "Program Memory", EHfcRole::kPageTab, false},
        {0, "Bank A", EHfcRole::kRadioButton, true},
        {0, "Bank B", EHfcRole::kRadioButton, false},
        {0, "Import sample", EHfcRole::kPushButton, false},
        {0, "Receive bank", EHfcRole::kPushButton, false},
        {0, "Write bank", EHfcRole::kPushButton, false},
        {0, "Loop", EHfcRole::kRadioButton, true},
        {0, "Gate", EHfcRole::kCheckBox, false},
        {0, "Tempo", EHfcRole::kSpinButton, false},
        {0, "Tempo up", EHfcRole::kPushButton, false},
        {0, "16 beats", EHfcRole::kRadioButton, true},
        {0, "8 beats", EHfcRole::kRadioButton, false},
        {0, "Trigger 1", EHfcRole::kToggleButton, true},
        {0, "1 beat", EHfcRole::kRadioButton, false},
        {0, "Wave", EHfcRole::kImage, false},
        {0, "Level L", EHfcRole::kLevelBar, false},
        {1, "Receive program memories", EHfcRole::kPushButton, false},
        {1, "Memory 1", EHfcRole::kRadioButton, true},
        {1, "Memory 3 program", EHfcRole::kComboBox, false},
        {2, "Receive global data", EHfcRole::kPushButton, false},
        {2, "Global settings", EHfcRole::kPageTab, true},
        {2, "Global MIDI Channel", EHfcRole::kSpinButton, false},
        {2, "Pad X", EHfcRole::kCheckBox, true},
        {2, "Pad X CC number", EHfcRole::kSpinButton, false},
        {2, "Sample Bank A note", EHfcRole::kComboBox, false},
        {2, "Pad LED Setting", EHfcRole::kComboBox, false},
        {3, "Bank A Button on", EHfcRole::kCheckBox, true},
        {5, "Pad 3 MIDI channel", EHfcRole::kSpinButton, false},
    };
    int shown = -1;
    std::vector<tagHfcAccessible> nodes;
    for (const tagExpected& e : expected) {
        if (e.view != shown) {
            Show(kViews[e.view]);
            nodes = Content();
            shown = e.view;
        }
        SCOPED_TRACE(e.name);
        const tagHfcAccessible* node = Named(nodes, e.name);
        if (!node) continue;
        EXPECT_EQ(node->role, e.role);
        EXPECT_EQ(node->checked, e.checked);
    }
    // Values and texts: the new document's tempo, a channel shown from 1, the tooltip's words.
    Show(kViews[0]);
    nodes = Content();
    const tagHfcAccessible* tempo = Named(nodes, "Tempo");
    ASSERT_NE(tempo, nullptr);
    EXPECT_TRUE(tempo->hasValue);
    EXPECT_DOUBLE_EQ(tempo->value, std::stod(tempo->text));
    EXPECT_EQ(tempo->minimum, 20);
    EXPECT_EQ(tempo->maximum, 300);
    EXPECT_EQ(tempo->description, "Tempo of the sample in beats per minute");
    const tagHfcAccessible* import = Named(nodes, "Import sample");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->description, "Import a sample into this bank (WAVE, AIFF, MP3, M4A)");
    EXPECT_FALSE(import->rect.right <= import->rect.left);
    Show(kViews[2]);
    nodes = Content();
    const tagHfcAccessible* channel = Named(nodes, "Global MIDI Channel");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->minimum, 1);
    EXPECT_EQ(channel->maximum, 16);
    EXPECT_EQ(std::to_string(int(channel->value)), channel->text);
}

// A controller's button goes by the words drawn at it: the caption beside it or beside the first
// of its row, its number or letter, and the assignment it shows ("#049", a note, "---"); the pad's
// two by the texts drawn on them.
TEST_F(ControlDescriptionsTest, AControllersButtonIsNamedByTheWordsDrawnAtIt) {
    Show(kViews[3]);
    const struct {
        const char* control;
        const char* words;  // before the assignment shown, or the whole name
        bool withAssignment;
    } cases[] = {
        {"A.PrgMem1", "Memory 1", true}, {"A.PrgMem8", "Memory 8", true},  {"A.FxDepth", "FX Depth", true},
        {"A.Slider", "Slider", true},    {"A.HoldSw", "Hold", true},       {"A.BankA", "Bank A", true},
        {"A.BankD", "Bank D", true},     {"A.PadXY", "Pad Assign", false}, {"A.PadTouch", "Pad Touch", false},
    };
    int found = 0;
    for (int i = 0; i < Window()->GetLayerCount(); ++i) {
        auto* layer = dynamic_cast<CEfWindowLayer*>(Window()->GetLayerByIndex(i));
        if (!layer || !layer->IsVisible()) continue;
        for (const auto& c : cases) {
            CEfControl* button = layer->EfGetControlByName(c.control);
            if (!button) continue;
            ++found;
            SCOPED_TRACE(c.control);
            const char* shown = static_cast<const char*>(button->GetHfcControl()->GetPtrValue());
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(*shown, 0);
            tagHfcAccessible node;
            ASSERT_TRUE(Window()->DescribeOne(button->GetHfcControl(), &node));
            EXPECT_EQ(node.name, c.withAssignment ? std::string(c.words) + " " + shown : c.words);
            EXPECT_EQ(node.role, EHfcRole::kRadioButton);
        }
    }
    EXPECT_EQ(found, int(std::size(cases)));
}

// The tooltip over a control is its description, and stands for the control's rectangle; the
// page's own background has none.
TEST_F(ControlDescriptionsTest, TheTooltipOverAControlIsItsDescription) {
    Show(kViews[0]);
    const std::vector<tagHfcAccessible> nodes = Content();
    const tagHfcAccessible* import = Named(nodes, "Import sample");
    ASSERT_NE(import, nullptr);
    std::string text;
    tagHfcRect area{0, 0, 0, 0};
    const tagHfcRect& r = import->rect;
    ASSERT_TRUE(Win()->GetListener()->OnPlatformTooltip((r.left + r.right) / 2, (r.top + r.bottom) / 2, &text,
                                                        &area));
    EXPECT_EQ(text, "Import a sample into this bank (WAVE, AIFF, MP3, M4A)");
    EXPECT_EQ(area, r);
    const tagHfcAccessible* receive = Named(nodes, "Receive bank");
    ASSERT_NE(receive, nullptr);
    ASSERT_TRUE(Win()->GetListener()->OnPlatformTooltip(receive->rect.left + 1, receive->rect.top + 1, &text,
                                                        nullptr));
    EXPECT_EQ(text, "Receive this bank from the unit");
    EXPECT_FALSE(Win()->GetListener()->OnPlatformTooltip(690, 520, &text, nullptr)) << text;
}

TEST_F(ControlDescriptionsTest, TheAboutWindowsTextsAreLabels) {
    Host()->OnMenuAbout();
    Tick();
    CT2840AboutWindow* about = Host()->GetAboutWindow();
    ASSERT_NE(about, nullptr);
    std::vector<tagHfcAccessible> nodes;
    about->DescribeContent(&nodes);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].role, EHfcRole::kLabel);
    EXPECT_EQ(nodes[0].name, T2840GetVersion());
    EXPECT_EQ(nodes[1].name, CT2840AboutLayer::kNotice);
    // A dialog to a screen reader, with the words its picture draws above the texts; the main
    // window is none.
    std::string words;
    EXPECT_TRUE(about->OnPlatformDialog(&words));
    EXPECT_EQ(words, "ZQ7+ Editor. Librarian and editor for the effects sampler.");
    EXPECT_FALSE(Win()->GetListener()->OnPlatformDialog(&words));
}

// The names come from the words the generator draws: each label is one of a picture it draws.
TEST_F(ControlDescriptionsTest, EveryButtonLabelIsOfAPictureTheGeneratorDraws) {
    std::set<std::string> seen;
    for (int i = 0; i < g_iT2840ButtonLabelCount; ++i) {
        const tagT2840ButtonLabel& label = g_amT2840ButtonLabels[i];
        EXPECT_NE(FindPictureEntry(label.pszBitmap), nullptr) << label.pszBitmap;
        EXPECT_TRUE(seen.insert(label.pszBitmap).second) << "twice: " << label.pszBitmap;
        EXPECT_STREQ(T2840FindButtonLabel(label.pszBitmap), label.pszLabel);
    }
    EXPECT_EQ(T2840FindButtonLabel("ButtonSliceTrigger"), nullptr);
}

}  // namespace
