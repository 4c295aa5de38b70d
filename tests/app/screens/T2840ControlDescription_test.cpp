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
#include "app/screens/T2840ExtCtrlParamLayout.h"
#include "app/screens/T2840GlobalExtCtrlLayout.h"
#include "app/screens/T2840GlobalGlobalLayout.h"
#include "app/screens/T2840GlobalLayout.h"
#include "app/screens/T2840PageLayout.h"
#include "app/screens/T2840ProgramMemoryLayout.h"
#include "app/screens/T2840SampleLibrarianLayout.h"
#include "app/screens/T2840SystemLayerLayout.h"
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

// What a page switch and the Tab key go by, described without the words, is what the whole
// description says: the same controls in the same order, of the same kind, group and standing.
TEST_F(ControlDescriptionsTest, TheBriefDescriptionAgreesWithTheWholeOne) {
    for (const tagView& view : kViews) {
        SCOPED_TRACE(view.what);
        Show(view);
        const std::vector<tagHfcAccessible> whole = Content();
        std::vector<tagHfcAccessible> brief;
        Window()->DescribeContent(&brief, true);
        ASSERT_EQ(brief.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            const tagHfcAccessible &w = whole[i], &b = brief[i];
            SCOPED_TRACE(w.name);
            EXPECT_EQ(b.control, w.control);
            EXPECT_EQ(b.layer, w.layer);
            EXPECT_EQ(b.role, w.role);
            EXPECT_EQ(b.group, w.group);
            EXPECT_EQ(b.focusable, w.focusable);
            EXPECT_EQ(b.sensitive, w.sensitive);
            EXPECT_EQ(b.checked, w.checked);
            EXPECT_EQ(b.tabStop, w.tabStop);
            EXPECT_EQ(b.pageTab, w.pageTab);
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

// Each caption drawn over a group of controls is the group's, holding the controls from its first
// to its last in reading order and nothing else; the controls beside the groups stand alone.
TEST_F(ControlDescriptionsTest, EachCaptionHoldsTheControlsDrawnUnderIt) {
    struct tagGroup {
        int view, lastView;  // the views it is shown on
        const char* caption;
        const char* first;
        const char* last;
        size_t count;
    };
    const tagGroup groups[] = {
        {0, 0, "Bank", "Bank A", "Bank D", 4},
        {0, 0, "Level", "Level L", "Level R", 2},
        {0, 0, "Play", "Loop", "One shot", 2},
        {0, 0, "Tempo", "Tempo", "Tap tempo", 4},
        {0, 0, "Beat", "1 beat", "16 beats", 5},
        {0, 0, "Trigger", "Trigger 1", "Trigger 8", 8},
        {1, 1, "File", "Load program memories", "Save program memories", 2},
        {1, 1, "Unit", "Receive program memories", "Transmit program memories", 2},
        {1, 1, "Program memories", "Memory 1", "Memory 8 motion length 0.0 sec", 24},
        {2, 2, "Display", "Pad LED Setting", "Message Scroll Speed", 8},
        {2, 2, "MIDI", "Global MIDI Channel", "Clock", 4},
        {2, 2, "MIDI filter", "Filter System Ex", "Filter Program Change", 4},
        {2, 2, "MIDI assign", "Pad X", "Sample Bank D note", 30},
        {3, 5, "Memory", "Memory 1 #049", "Memory 8 #056", 8},
        {3, 5, "Bank", "Bank A C2", "Bank D D#2", 4},
        {3, 5, "Pattern", "Pattern picture", "Pattern", 2},
        // A controller's rows stand under its title, which is the label the group goes by.
        {3, 3, "Bank A Button", "Bank A Button", "Switch Type", 14},
        {4, 4, "FX Depth", "FX Depth", "Max Value", 10},
        {5, 5, "XY Pad", "XY Pad", "Pad 7 MIDI channel", 31},
    };
    const std::set<std::string> alone = {"Open", "Preview", "Import sample", "Reset",
                                         "Gate", "Wave",    "FX Depth #094", "Ext. controllers"};
    for (int v = 0; v < int(std::size(kViews)); ++v) {
        SCOPED_TRACE(kViews[v].what);
        // The controller's layer is made as the Global page is shown.
        Show(kViews[0]);
        Show(kViews[v]);
        const std::vector<tagHfcAccessible> nodes = Content();
        std::map<std::string, std::vector<const tagHfcAccessible*>> held;
        for (const tagHfcAccessible& node : nodes) {
            if (node.panel != 0) held[node.panelName].push_back(&node);
            EXPECT_EQ(node.panel != 0, !node.panelName.empty()) << node.name;
            if (alone.count(node.name) && node.role != EHfcRole::kLabel) {
                EXPECT_EQ(node.panel, 0) << node.name << " in " << node.panelName;
            }
        }
        size_t expected = 0;
        for (const tagGroup& group : groups) {
            if (v < group.view || v > group.lastView) continue;
            ++expected;
            SCOPED_TRACE(group.caption);
            const auto it = held.find(group.caption);
            ASSERT_NE(it, held.end());
            const std::vector<const tagHfcAccessible*>& members = it->second;
            ASSERT_EQ(members.size(), group.count);
            EXPECT_EQ(members.front()->name, group.first);
            EXPECT_EQ(members.back()->name, group.last);
            // One group of one layer, its members side by side in reading order.
            const auto from = std::find_if(nodes.begin(), nodes.end(),
                                           [&](const tagHfcAccessible& n) { return &n == members.front(); });
            for (size_t m = 0; m < members.size(); ++m) {
                EXPECT_EQ(&*(from + std::ptrdiff_t(m)), members[m]) << members[m]->name;
                EXPECT_EQ(members[m]->layer, members.front()->layer);
                EXPECT_EQ(members[m]->panel, members.front()->panel);
            }
            // A title shown by a label of its own is that label.
            if (members.front()->role == EHfcRole::kLabel && members.front()->name == group.caption) {
                EXPECT_EQ(members.front()->panelLabelledBy, members.front()->serial);
            }
        }
        EXPECT_EQ(held.size(), expected);
    }
}

// The words a group goes by are drawn on its page: a section's title or a caption.
TEST_F(ControlDescriptionsTest, EveryGroupsCaptionIsDrawn) {
    std::set<std::string> drawn;
    for (const tagT2840PageArt* art : {&g_mSampleLibrarianArt, &g_mProgramMemoryArt, &g_mSettingsArt,
                                       &g_mSelectorArt, &g_mParamArt, &g_mGlobalStripArt, &g_mToolBarArt}) {
        for (int i = 0; i < art->iSectionCount; ++i)
            if (art->pSections[i].pszTitle) drawn.insert(art->pSections[i].pszTitle);
        for (int i = 0; i < art->iCaptionCount; ++i)
            if (art->pCaptions[i].iStyle == kT2840Caption || art->pCaptions[i].iStyle == kT2840Small)
                drawn.insert(art->pCaptions[i].pszText);
    }
    for (const tagT2840LayerDescription* layer :
         {&g_mToolBarDescription, &g_mSampleLibrarianDescription, &g_mProgramMemoryDescription,
          &g_mGlobalStripDescription, &g_mSettingsDescription, &g_mSelectorDescription,
          &g_mSwitchLayerDescription, &g_mSliderLayerDescription, &g_mXyPadLayerDescription}) {
        for (int i = 0; i < layer->iPanelCount; ++i) {
            const tagT2840PanelDescription& panel = layer->pPanels[i];
            EXPECT_NE(T2840FindDescription(*layer, panel.pszFirst), nullptr) << panel.pszFirst;
            EXPECT_NE(T2840FindDescription(*layer, panel.pszLast), nullptr) << panel.pszLast;
            if (panel.pszCaption) {
                EXPECT_TRUE(drawn.count(panel.pszCaption)) << panel.pszCaption;
            } else {
                const tagT2840ControlDescription* label = T2840FindDescription(*layer, panel.pszLabel);
                ASSERT_NE(label, nullptr) << panel.pszFirst;
                EXPECT_EQ(label->eRole, EHfcRole::kLabel);
            }
        }
    }
}

// The controls of a page are on its tab's page, a sub-page's on the sub-page's tab; the tool bar
// and the tabs of the pages stand beside them.
TEST_F(ControlDescriptionsTest, EachPagesControlsAreOnItsTabsPage) {
    struct tagOn {
        int view;
        const char* control;
        const char* tab;  // null: on no page
    };
    const tagOn cases[] = {
        {0, "Open", nullptr},
        {0, "Sample Librarian", nullptr},
        {0, "Bank A", "Sample Librarian"},
        {0, "Trigger 8", "Sample Librarian"},
        {1, "Memory 3", "Program Memory"},
        {2, "Load global data", "Global"},
        {2, "Ext. controllers", "Global"},
        {2, "Clock", "Global settings"},
        {3, "Memory 1 #049", "Ext. controllers"},
        {3, "Switch Type", "Ext. controllers"},
    };
    for (const tagOn& on : cases) {
        SCOPED_TRACE(on.control);
        Show(kViews[on.view]);
        const std::vector<tagHfcAccessible> nodes = Content();
        const tagHfcAccessible* control = Named(nodes, on.control);
        ASSERT_NE(control, nullptr);
        if (!on.tab) {
            EXPECT_EQ(control->pageTab, 0u);
            continue;
        }
        const tagHfcAccessible* tab = Named(nodes, on.tab);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role, EHfcRole::kPageTab);
        EXPECT_TRUE(tab->checked);
        EXPECT_EQ(control->pageTab, tab->serial);
    }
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
