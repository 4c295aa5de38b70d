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

}  // namespace
