// The toolkit's objects of a window's content, fed a description of our own: each control has an
// object of its own for good, and the object the toolkit names as the content's focus is the
// focused control's.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

#include "platform/ui/HfcAccessible.h"
#include "platform/ui/HfcWindowBackend.h"
#include "platform/ui/gtk/HfcGtkAccessible.h"
#include "tests/support/QuietWindowListener.h"

namespace {

class CDescription : public CQuietWindowListener {
public:
    void OnPlatformDescribe(std::vector<tagHfcAccessible>* nodes) override { *nodes = m_aNodes; }

    std::vector<tagHfcAccessible> m_aNodes;
};

tagHfcAccessible Button(const char* name, uint64_t serial, CHfcControl* control) {
    tagHfcAccessible node;
    node.role = EHfcRole::kPushButton;
    node.name = name;
    node.serial = serial;
    node.control = control;
    node.focusable = true;
    node.rect = {0, 0, 40, 20};
    return node;
}

TEST(GtkAccessibleObjects, AControlMadeWhereAGoneOneWasHasAnObjectOfItsOwn) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    CDescription description;
    GtkWidget* area = GTK_WIDGET(g_object_ref_sink(g_object_new(CHfcGtkAccessible::ContentType(), nullptr)));
    {
        CHfcGtkAccessible accessible(area, &description);
        AtkObject* content = gtk_widget_get_accessible(area);
        // Two controls in turn at one address, as a control destroyed and another made may be.
        alignas(16) static char place[16];
        auto* control = reinterpret_cast<CHfcControl*>(place);
        description.m_aNodes = {Button("Open", 1, control)};
        ASSERT_EQ(atk_object_get_n_accessible_children(content), 1);
        AtkObject* first = atk_object_ref_accessible_child(content, 0);
        description.m_aNodes = {Button("Save", 2, control)};
        accessible.Sync();
        AtkObject* second = atk_object_ref_accessible_child(content, 0);
        EXPECT_NE(first, second);
        EXPECT_STREQ(atk_object_get_name(first), "Open") << "the gone control's object is not taken over";
        EXPECT_STREQ(atk_object_get_name(second), "Save");
        // The focused control is the one the toolkit says has the content's focus; none, the content.
        description.m_aNodes[0].focused = true;
        accessible.Sync();
        EXPECT_EQ(g_object_get_data(G_OBJECT(content), "gail-focus-object"), second);
        description.m_aNodes[0].focused = false;
        accessible.Sync();
        EXPECT_EQ(g_object_get_data(G_OBJECT(content), "gail-focus-object"), nullptr);
        g_object_unref(first);
        g_object_unref(second);
    }
    g_object_unref(area);
}

// A page of a set, as the window describes them: the tab list's tabs in the tool bar's layer, the
// page's controls in a layer of its own on the selected tab's page, two of them drawn under one
// caption.
struct tagPages {
    alignas(16) char places[2][16];
    CHfcWindowLayer* bar = reinterpret_cast<CHfcWindowLayer*>(places[0]);
    CHfcWindowLayer* page = reinterpret_cast<CHfcWindowLayer*>(places[1]);

    std::vector<tagHfcAccessible> Showing(int shown) const {
        std::vector<tagHfcAccessible> nodes = {Button("Open", 1, nullptr)};
        for (int t = 0; t < 2; ++t) {
            tagHfcAccessible tab = Button(t == 0 ? "First" : "Second", 10 + uint64_t(t), nullptr);
            tab.role = EHfcRole::kPageTab;
            tab.group = 1;
            tab.checked = t == shown;
            tab.rect = {50 + 60 * t, 0, 100 + 60 * t, 20};
            nodes.push_back(tab);
        }
        for (tagHfcAccessible& node : nodes) node.layer = bar;
        const uint64_t first = shown == 0 ? 100 : 200;
        const char* names[] = {"Bank A", "Bank B", "Import"};
        for (int i = 0; i < 3; ++i) {
            tagHfcAccessible node = Button(names[i], first + uint64_t(i), nullptr);
            node.layer = page;
            node.pageTab = 10 + uint64_t(shown);
            node.rect = {10, 40 + 30 * i, 60, 60 + 30 * i};
            if (i < 2) {
                node.panel = 1;
                node.panelName = "Bank";
            }
            nodes.push_back(node);
        }
        return nodes;
    }
};

AtkObject* Child(AtkObject* parent, int index) {
    AtkObject* child = atk_object_ref_accessible_child(parent, index);
    if (child) g_object_unref(child);  // the tree holds it
    return child;
}

tagHfcRect Extents(AtkObject* object) {
    int x = 0, y = 0, w = 0, h = 0;
    atk_component_get_extents(ATK_COMPONENT(object), &x, &y, &w, &h, ATK_XY_WINDOW);
    return {x, y, x + w, y + h};
}

bool Has(AtkObject* object, AtkStateType state) {
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool has = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return has;
}

// The pages stand in their tabs as a notebook's do, a caption's controls in its panel: the parent
// chain reads tab list > tab > panel > control, each child at its index, each group round what it
// holds. Another page shown, the first tab holds nothing and its objects, kept for its next
// showing, are neither visible nor showing.
TEST(GtkAccessibleObjects, ThePagesStandInTheirTabsAndACaptionsControlsInItsPanel) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    CDescription description;
    tagPages pages;
    GtkWidget* area = GTK_WIDGET(g_object_ref_sink(g_object_new(CHfcGtkAccessible::ContentType(), nullptr)));
    {
        CHfcGtkAccessible accessible(area, &description);
        AtkObject* content = gtk_widget_get_accessible(area);
        description.m_aNodes = pages.Showing(0);
        ASSERT_EQ(atk_object_get_n_accessible_children(content), 2);
        AtkObject* list = Child(content, 1);
        ASSERT_EQ(atk_object_get_role(list), ATK_ROLE_PAGE_TAB_LIST);
        ASSERT_EQ(atk_object_get_n_accessible_children(list), 2);
        AtkObject* first = Child(list, 0);
        AtkObject* second = Child(list, 1);
        EXPECT_STREQ(atk_object_get_name(first), "First");
        ASSERT_EQ(atk_object_get_n_accessible_children(first), 2);
        EXPECT_EQ(atk_object_get_n_accessible_children(second), 0);
        AtkObject* panel = Child(first, 0);
        AtkObject* import = Child(first, 1);
        EXPECT_EQ(atk_object_get_role(panel), ATK_ROLE_PANEL);
        EXPECT_STREQ(atk_object_get_name(panel), "Bank");
        EXPECT_STREQ(atk_object_get_name(import), "Import");
        ASSERT_EQ(atk_object_get_n_accessible_children(panel), 2);
        AtkObject* bankB = Child(panel, 1);
        g_object_ref(bankB);
        EXPECT_STREQ(atk_object_get_name(bankB), "Bank B");
        const AtkObject* chain[] = {bankB, panel, first, list, content};
        for (int i = 0; i + 1 < 5; ++i)
            EXPECT_EQ(atk_object_get_parent(const_cast<AtkObject*>(chain[i])), chain[i + 1]) << i;
        EXPECT_EQ(atk_object_get_index_in_parent(bankB), 1);
        EXPECT_EQ(atk_object_get_index_in_parent(import), 1);
        EXPECT_EQ(atk_object_get_index_in_parent(second), 1);
        // A group stands round what it holds; a tab is its own place, not its page's.
        const tagHfcRect p = Extents(panel), l = Extents(list), t = Extents(first);
        EXPECT_TRUE(p.left == 10 && p.top == 40 && p.right == 60 && p.bottom == 90);
        EXPECT_TRUE(l.left == 50 && l.top == 0 && l.right == 160 && l.bottom == 20);
        EXPECT_TRUE(t.left == 50 && t.top == 0 && t.right == 100 && t.bottom == 20);
        EXPECT_TRUE(Has(bankB, ATK_STATE_SHOWING));
        // The focus deep in the tree is the one the toolkit says.
        description.m_aNodes[4].focused = true;
        accessible.Sync();
        EXPECT_EQ(g_object_get_data(G_OBJECT(content), "gail-focus-object"), bankB);

        description.m_aNodes = pages.Showing(1);
        accessible.Sync();
        EXPECT_EQ(Child(content, 1), list);
        EXPECT_EQ(Child(list, 0), first);
        EXPECT_EQ(atk_object_get_n_accessible_children(first), 0);
        ASSERT_EQ(atk_object_get_n_accessible_children(second), 2);
        EXPECT_NE(Child(second, 0), panel) << "another page's group is a panel of its own";
        EXPECT_FALSE(Has(bankB, ATK_STATE_SHOWING));
        EXPECT_FALSE(Has(bankB, ATK_STATE_VISIBLE));
        EXPECT_FALSE(Has(bankB, ATK_STATE_DEFUNCT));
        EXPECT_EQ(g_object_get_data(G_OBJECT(content), "gail-focus-object"), nullptr);
        // Shown again, the page's objects are its own as before.
        description.m_aNodes = pages.Showing(0);
        accessible.Sync();
        ASSERT_EQ(atk_object_get_n_accessible_children(first), 2);
        EXPECT_EQ(Child(first, 0), panel);
        EXPECT_EQ(Child(panel, 1), bankB);
        EXPECT_TRUE(Has(bankB, ATK_STATE_SHOWING));
        g_object_unref(bankB);
    }
    g_object_unref(area);
}

}  // namespace
