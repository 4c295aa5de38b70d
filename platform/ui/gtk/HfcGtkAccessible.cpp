/*
 * Presents the controls drawn in one GTK drawing area as a tree of ATK objects for assistive
 * technology. ATK's calls arrive at the content's accessible or at a control object, and both pass
 * questions about the tree to their owner, a CHfcGtkAccessible. The owner has its listener
 * describe the content, works out the wanted tree, reuses objects that fit and emits ATK signals
 * for what differs. Changes are gathered and handled from an idle callback, and requested actions
 * go back to the listener the same way. After Detach an object held elsewhere answers as defunct.
 */
#include "platform/ui/gtk/HfcGtkAccessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/ui/HfcWindowBackend.h"

namespace {

// The widget holds the owner's plain pointer under this key, with no destroy function: the widget
// does not own it, and Detach must clear it.
constexpr const char* kOwnerKey = "zq7-accessible";
// The toolkit's own: the object a widget that draws its children names as the one with its focus.
constexpr const char* kFocusObjectKey = "gail-focus-object";

AtkRole AtkRoleOf(EHfcRole role) {
    switch (role) {
        case EHfcRole::kPushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case EHfcRole::kPageTab:
            return ATK_ROLE_PAGE_TAB;
        case EHfcRole::kRadioButton:
            return ATK_ROLE_RADIO_BUTTON;
        case EHfcRole::kToggleButton:
            return ATK_ROLE_TOGGLE_BUTTON;
        case EHfcRole::kCheckBox:
            return ATK_ROLE_CHECK_BOX;
        case EHfcRole::kSpinButton:
            return ATK_ROLE_SPIN_BUTTON;
        case EHfcRole::kText:
            return ATK_ROLE_ENTRY;
        case EHfcRole::kComboBox:
            return ATK_ROLE_COMBO_BOX;
        case EHfcRole::kLevelBar:
            return ATK_ROLE_LEVEL_BAR;
        case EHfcRole::kImage:
            return ATK_ROLE_IMAGE;
        case EHfcRole::kLabel:
            return ATK_ROLE_LABEL;
        default:
            return ATK_ROLE_UNKNOWN;
    }
}

// An empty rectangle is not left out: {10, 10, 20, 20} with {0, 0, 0, 0} gives {0, 0, 20, 20}.
// Callers therefore start from their first real rectangle instead of from zeros.
tagHfcRect Union(const tagHfcRect& a, const tagHfcRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

const char* ActionNameOf(EHfcRole role) {
    switch (role) {
        case EHfcRole::kToggleButton:
        case EHfcRole::kCheckBox:
            return "toggle";
        case EHfcRole::kComboBox:
            return "open";
        default:
            return "press";
    }
}

}  // namespace

// ---- the content: a drawing area whose accessible object holds the controls ----

extern "C" {

// Adds no fields. It is a type of its own so that its class can name its own accessible type,
// which a plain drawing area's class could not do without changing it for other drawing areas.
struct Zq7Content {
    GtkDrawingArea parent;
};
struct Zq7ContentClass {
    GtkDrawingAreaClass parentClass;
};
struct Zq7ContentAccessible {
    GtkWidgetAccessible parent;
};
struct Zq7ContentAccessibleClass {
    GtkWidgetAccessibleClass parentClass;
};

// What an object stands for.
enum { kZq7Control = 0, kZq7TabList, kZq7Panel };

// One control, or a group of them: an ATK object of its own kind, holding what the window last said
// of it (a group, of its first member).
struct Zq7Control {
    // Must stay the first field: GObject and the ATK macros treat a pointer to the control as a
    // pointer to its parent instance.
    AtkObject parent;
    // Not owned. Null until ObjectFor sets it and again once Retire has run, so a callback has to
    // test it before asking anything of the tree.
    CHfcGtkAccessible* owner;
    // Owned by the object: made in its init and deleted in ControlFinalize. It outlasts the link
    // to the owner, so names, texts and values can still be read from a retired object.
    tagHfcAccessible* node;
    // Set by ObjectFor right after creation. For the two group kinds the node is that of the first
    // member, so its states, role and name must not be given out as the group's own.
    int kind;
    gboolean showing;  // as last told: in the tree and in view of the scrolled content
};
struct Zq7ControlClass {
    AtkObjectClass parentClass;
};
using Zq7ActionControl = Zq7Control;
using Zq7ActionControlClass = Zq7ControlClass;
using Zq7ValueControl = Zq7Control;
using Zq7ValueControlClass = Zq7ControlClass;
using Zq7TextControl = Zq7Control;
using Zq7TextControlClass = Zq7ControlClass;
using Zq7ImageControl = Zq7Control;
using Zq7ImageControlClass = Zq7ControlClass;
using Zq7ComboControl = Zq7Control;
using Zq7ComboControlClass = Zq7ControlClass;

// Declared ahead of the macros that define them, because class set-up and TypeOf refer to types by
// these functions and the content's class needs its accessible's type before that type is defined.
GType zq7_content_accessible_get_type();
GType zq7_control_get_type();
GType zq7_action_control_get_type();
GType zq7_value_control_get_type();
GType zq7_text_control_get_type();
GType zq7_image_control_get_type();
GType zq7_combo_control_get_type();

}  // extern "C"

G_DEFINE_TYPE(Zq7Content, zq7_content, GTK_TYPE_DRAWING_AREA)

static void zq7_content_class_init(Zq7ContentClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), zq7_content_accessible_get_type());
    // Setting the type forgets the drawing area's role.
    gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), ATK_ROLE_DRAWING_AREA);
}
// Before the toolkit's accessible hears of it (its handler is connected later): the focus it then
// says is the control's that has it.
static gboolean ContentFocusIn(GtkWidget* widget, GdkEvent*, gpointer) {
    if (CHfcGtkAccessible* owner = CHfcGtkAccessible::Of(widget)) owner->OnKeyFocusIn();
    // Returning FALSE lets the event go on to the toolkit's own handlers, which still have to take
    // the focus.
    return FALSE;
}
static void zq7_content_init(Zq7Content* content) {
    g_signal_connect(content, "focus-in-event", G_CALLBACK(ContentFocusIn), nullptr);
}

G_DEFINE_TYPE(Zq7ContentAccessible, zq7_content_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)

namespace {

// An accessible object can outlive its widget, and a widget its owner. Either case gives null,
// which the callers turn into no children.
CHfcGtkAccessible* OwnerOfContent(AtkObject* accessible) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    return widget ? CHfcGtkAccessible::Of(widget) : nullptr;
}

// An unchecked cast. It holds for the derived kinds because their instance types are aliases of
// Zq7Control and add no fields. The content's own accessible is another type and must not be
// passed here.
Zq7Control* ControlOf(gpointer object) {
    return reinterpret_cast<Zq7Control*>(object);
}

// The serial of the caption an object goes by: a control's beside it, a panel's own label; 0: none.
uint64_t CaptionOf(const Zq7Control* control) {
    return control->kind == kZq7Panel     ? control->node->panelLabelledBy
           : control->kind == kZq7Control ? control->node->labelledBy
                                          : 0;
}

}  // namespace

static gint ContentChildCount(AtkObject* accessible) {
    CHfcGtkAccessible* owner = OwnerOfContent(accessible);
    return owner ? owner->GetChildCount(accessible) : 0;
}

static AtkObject* ContentRefChild(AtkObject* accessible, gint index) {
    CHfcGtkAccessible* owner = OwnerOfContent(accessible);
    return owner ? owner->RefChild(accessible, index) : nullptr;
}

static void zq7_content_accessible_class_init(Zq7ContentAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = ContentChildCount;
    atk->ref_child = ContentRefChild;
}
static void zq7_content_accessible_init(Zq7ContentAccessible*) {}

// ---- a control ----

static void ComponentExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                             AtkCoordType type) {
    Zq7Control* control = ControlOf(component);
    int ox = 0, oy = 0;
    // Without an owner the origin stays 0, 0 and the scale below is taken as 1, so a retired
    // object still answers from its last rectangle.
    if (control->owner) control->owner->GetContentOrigin(&ox, &oy, type);
    // A tab list or a panel stands round all it holds.
    const tagHfcRect r = control->owner && control->kind != kZq7Control
                             ? control->owner->GroupRect(ATK_OBJECT(component))
                             : control->node->rect;
    // The content's pixels told in the toolkit's, every one the control touches.
    const int s = control->owner ? control->owner->GetScale() : 1;
    // Left and top round down, right and bottom round up. At scale 2 a control from 3 to 8 gets
    // left 1 and right (8 + 1) / 2 = 4, so a width of 3 that covers the content's pixels 2 to 8.
    const int left = r.left / s, top = r.top / s, right = (r.right + s - 1) / s,
              bottom = (r.bottom + s - 1) / s;
    // A caller may pass null for what it does not want; ImageSize and ImagePosition rely on this.
    if (x) *x = ox + left;
    if (y) *y = oy + top;
    if (width) *width = right - left;
    if (height) *height = bottom - top;
}

static gboolean ComponentGrabFocus(AtkComponent* component) {
    Zq7Control* control = ControlOf(component);
    // The number 1 marks a request for focus, where ActionDo sends 0. True means that the request
    // was queued, not that the focus has moved.
    return control->owner && control->node->focusable &&
           control->owner->RequestAction(control->node->control, 1);
}

static void ComponentInterfaceInit(AtkComponentIface* iface) {
    iface->get_extents = ComponentExtents;
    iface->grab_focus = ComponentGrabFocus;
}

// Builds the set afresh from the node and the tree at the time of the call; the caller owns the
// result. The states chosen here and the changes announced in Apply have to agree, or a client's
// stored states drift from what it gets when it asks.
static AtkStateSet* ControlStates(AtkObject* object) {
    AtkStateSet* states = atk_state_set_new();
    Zq7Control* control = ControlOf(object);
    // A retired object reports this one state and nothing from its node, which no longer follows
    // the window.
    if (!control->owner) {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    const tagHfcAccessible& node = *control->node;
    const bool group = control->kind != kZq7Control;
    // An object of a page not shown is neither.
    const bool inTree = control->owner->InTree(object);
    if (inTree) atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    // Remembered as well as reported, so that ViewChanged announces a change only against what was
    // last told. A group is in view when the rectangle round its members is.
    control->showing =
        inTree && control->owner->IsInView(group ? control->owner->GroupRect(object) : node.rect);
    if (control->showing) atk_state_set_add_state(states, ATK_STATE_SHOWING);
    if (node.sensitive || group) {
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    }
    // The states below belong to one control. A group carries its first member's node, and going
    // on would make a tab list look focused or selected whenever its first tab is.
    if (group) return states;
    if (node.focusable) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    // The node's focus is the focus within the content. It counts as ATK focus only while the
    // drawing area itself has the keyboard.
    if (node.focused && control->owner->HasKeyFocus()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    if (node.editable) atk_state_set_add_state(states, ATK_STATE_EDITABLE);
    // The same flag means selected for a tab and checked for the buttons; Apply makes the same
    // distinction when it announces a change.
    if (node.role == EHfcRole::kPageTab) {
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
        if (node.checked) atk_state_set_add_state(states, ATK_STATE_SELECTED);
    } else if (node.role == EHfcRole::kRadioButton || node.role == EHfcRole::kToggleButton ||
               node.role == EHfcRole::kCheckBox) {
        atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
        if (node.checked) atk_state_set_add_state(states, ATK_STATE_CHECKED);
    }
    if (node.role == EHfcRole::kLabel || node.role == EHfcRole::kSpinButton || node.role == EHfcRole::kText)
        atk_state_set_add_state(states, ATK_STATE_SINGLE_LINE);
    return states;
}

static gint ControlIndexInParent(AtkObject* object) {
    Zq7Control* control = ControlOf(object);
    return control->owner ? control->owner->GetIndexInParent(object) : -1;
}

// A tab list holds its tabs, a tab its page, a panel its group.
static gint ControlChildCount(AtkObject* object) {
    Zq7Control* control = ControlOf(object);
    return control->owner ? control->owner->GetChildCount(object) : 0;
}

static AtkObject* ControlRefChild(AtkObject* object, gint index) {
    Zq7Control* control = ControlOf(object);
    return control->owner ? control->owner->RefChild(object, index) : nullptr;
}

G_DEFINE_TYPE_WITH_CODE(Zq7Control, zq7_control, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInterfaceInit))

// Whatever kind of control the object is, the node goes once, then the plain ATK object's own.
static void ControlFinalize(GObject* object) {
    delete ControlOf(object)->node;
    ControlOf(object)->node = nullptr;
    G_OBJECT_CLASS(zq7_control_parent_class)->finalize(object);
}

// Named after a caption: labelled by the caption's object, which is the label for it. A panel
// named by a label of its own is labelled by it.
static AtkRelationSet* ControlRelations(AtkObject* object) {
    AtkRelationSet* relations = ATK_OBJECT_CLASS(zq7_control_parent_class)->ref_relation_set(object);
    Zq7Control* control = ControlOf(object);
    const uint64_t by = CaptionOf(control);
    // A serial of 0 means no caption, and a caption that is not in the current tree gives null. In
    // both cases no relation is added here.
    AtkObject* caption = control->owner && by ? control->owner->ShownObject(by) : nullptr;
    if (caption && !atk_relation_set_contains_target(relations, ATK_RELATION_LABELLED_BY, caption))
        atk_relation_set_add_relation_by_type(relations, ATK_RELATION_LABELLED_BY, caption);
    // A caption is the label for what it names, as the toolkit's labels are: a screen reader then
    // reads it with that, not on its own again.
    if (control->owner && control->kind == kZq7Control && control->node->role == EHfcRole::kLabel)
        for (AtkObject* named : control->owner->LabelledBy(control->node->serial))
            if (!atk_relation_set_contains_target(relations, ATK_RELATION_LABEL_FOR, named))
                atk_relation_set_add_relation_by_type(relations, ATK_RELATION_LABEL_FOR, named);
    return relations;
}

static void zq7_control_class_init(Zq7ControlClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->ref_state_set = ControlStates;
    atk->ref_relation_set = ControlRelations;
    atk->get_index_in_parent = ControlIndexInParent;
    atk->get_n_children = ControlChildCount;
    atk->ref_child = ControlRefChild;
    G_OBJECT_CLASS(klass)->finalize = ControlFinalize;
}
static void zq7_control_init(Zq7Control* control) {
    control->owner = nullptr;
    // There is a node from the start, so a callback that arrives before Apply has filled it reads
    // default values instead of a null pointer.
    control->node = new tagHfcAccessible;
    control->kind = kZq7Control;
    // Taken as showing until found otherwise, so the first ViewChanged speaks of a new object only
    // if it is out of view or out of the tree.
    control->showing = TRUE;
}

// ---- the actions: press, toggle, open ----

static gint ActionCount(AtkAction*) {
    return 1;
}
// There is one action, at index 0. Sensitivity is tested when the request is made, and TRUE says
// that it was queued: the listener acts later, from OnIdleAction.
static gboolean ActionDo(AtkAction* action, gint index) {
    Zq7Control* control = ControlOf(action);
    return index == 0 && control->owner && control->node->sensitive &&
           control->owner->RequestAction(control->node->control, 0);
}
static const gchar* ActionName(AtkAction* action, gint index) {
    return index == 0 ? ActionNameOf(ControlOf(action)->node->role) : nullptr;
}
// The string belongs to the node, so the pointer holds only until Apply next replaces the node's
// contents; the caller must not free it.
static const gchar* ActionDescription(AtkAction* action, gint index) {
    return index == 0 ? ControlOf(action)->node->description.c_str() : nullptr;
}
static void ActionInterfaceInit(AtkActionIface* iface) {
    iface->get_n_actions = ActionCount;
    iface->do_action = ActionDo;
    iface->get_name = ActionName;
    iface->get_localized_name = ActionName;
    iface->get_description = ActionDescription;
}

G_DEFINE_TYPE_WITH_CODE(Zq7ActionControl, zq7_action_control, zq7_control_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInterfaceInit))
static void zq7_action_control_class_init(Zq7ActionControlClass*) {}
static void zq7_action_control_init(Zq7ActionControl*) {}

// ---- the text shown ----

static gchar* TextGet(AtkText* text, gint start, gint end) {
    const std::string& shown = ControlOf(text)->node->text;
    const glong length = g_utf8_strlen(shown.c_str(), -1);
    if (end < 0 || end > length) end = gint(length);
    start = std::clamp<gint>(start, 0, end);
    return g_utf8_substring(shown.c_str(), start, end);
}
static gint TextCount(AtkText* text) {
    return gint(g_utf8_strlen(ControlOf(text)->node->text.c_str(), -1));
}
// The caret is reported as standing after the last character, whatever the control itself shows.
static gint TextCaret(AtkText* text) {
    return TextCount(text);
}
static void TextInterfaceInit(AtkTextIface* iface) {
    iface->get_text = TextGet;
    iface->get_character_count = TextCount;
    iface->get_caret_offset = TextCaret;
}

G_DEFINE_TYPE_WITH_CODE(Zq7TextControl, zq7_text_control, zq7_control_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInterfaceInit))
static void zq7_text_control_class_init(Zq7TextControlClass*) {}
static void zq7_text_control_init(Zq7TextControl*) {}

// A pop-up control: opened by its action, the entry it shows read as its text.
G_DEFINE_TYPE_WITH_CODE(Zq7ComboControl, zq7_combo_control, zq7_text_control_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInterfaceInit))
static void zq7_combo_control_class_init(Zq7ComboControlClass*) {}
// The type comes from the text control and adds the action interface, so Apply announces a change
// of the entry shown as a change of text.
static void zq7_combo_control_init(Zq7ComboControl*) {}

// ---- a value within a range ----

static void ValueCurrent(AtkValue* value, GValue* out) {
    // In this older form of the interface the caller hands in a GValue without a type, so the
    // getter has to give it one before it can store the number.
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, ControlOf(value)->node->value);
}
static void ValueMinimum(AtkValue* value, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, ControlOf(value)->node->minimum);
}
static void ValueMaximum(AtkValue* value, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, ControlOf(value)->node->maximum);
}
static void ValueStep(AtkValue* value, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, ControlOf(value)->node->step);
}
// Takes any number type that GLib can turn into a double. If the conversion fails, the listener is
// not asked and FALSE is returned. The node is left alone here: the new value comes in with the
// sync that the owner's SetValue asks for.
static gboolean ValueSetCurrent(AtkValue* value, const GValue* in) {
    Zq7Control* control = ControlOf(value);
    GValue number = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_DOUBLE);
    const bool converted = g_value_transform(in, &number);
    const bool set = converted && control->owner &&
                     control->owner->SetValue(control->node->control, g_value_get_double(&number));
    g_value_unset(&number);
    return set;
}
static void ValueAndText(AtkValue* value, gdouble* current, gchar** text) {
    const tagHfcAccessible& node = *ControlOf(value)->node;
    if (current) *current = node.value;
    // An empty text is given as null, so that the caller falls back on the number. Otherwise the
    // caller gets a copy that it must free.
    if (text) *text = node.text.empty() ? nullptr : g_strdup(node.text.c_str());
}
static AtkRange* ValueRange(AtkValue* value) {
    const tagHfcAccessible& node = *ControlOf(value)->node;
    return atk_range_new(node.minimum, node.maximum, nullptr);
}
static gdouble ValueIncrement(AtkValue* value) {
    return ControlOf(value)->node->step;
}
// This newer call has no result, so a refusal by the listener shows only in the value that stays
// as it was.
static void ValueSet(AtkValue* value, gdouble number) {
    Zq7Control* control = ControlOf(value);
    if (control->owner) control->owner->SetValue(control->node->control, number);
}
// ATK has an older set of calls that pass a GValue and a newer set that pass plain doubles. Both
// are filled in from the same node, so a client gets the same answer by either way.
static void ValueInterfaceInit(AtkValueIface* iface) {
    iface->get_current_value = ValueCurrent;
    iface->get_minimum_value = ValueMinimum;
    iface->get_maximum_value = ValueMaximum;
    iface->get_minimum_increment = ValueStep;
    iface->set_current_value = ValueSetCurrent;
    iface->get_value_and_text = ValueAndText;
    iface->get_range = ValueRange;
    iface->get_increment = ValueIncrement;
    iface->set_value = ValueSet;
}

G_DEFINE_TYPE_WITH_CODE(Zq7ValueControl, zq7_value_control, zq7_text_control_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, ValueInterfaceInit))
static void zq7_value_control_class_init(Zq7ValueControlClass*) {}
// The type comes from the text control, so a spin button or a level bar can be read both as a
// number and as the text it shows.
static void zq7_value_control_init(Zq7ValueControl*) {}

// ---- a picture and what it shows ----

static const gchar* ImageDescription(AtkImage* image) {
    return ControlOf(image)->node->description.c_str();
}
static void ImageSize(AtkImage* image, gint* width, gint* height) {
    // The coordinate type affects only the position, which is not asked for here, so any value
    // would give the same size.
    ComponentExtents(ATK_COMPONENT(image), nullptr, nullptr, width, height, ATK_XY_SCREEN);
}
static void ImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType type) {
    ComponentExtents(ATK_COMPONENT(image), x, y, nullptr, nullptr, type);
}
static void ImageInterfaceInit(AtkImageIface* iface) {
    iface->get_image_description = ImageDescription;
    iface->get_image_size = ImageSize;
    iface->get_image_position = ImagePosition;
}

G_DEFINE_TYPE_WITH_CODE(Zq7ImageControl, zq7_image_control, zq7_control_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_IMAGE, ImageInterfaceInit))
static void zq7_image_control_class_init(Zq7ImageControlClass*) {}
static void zq7_image_control_init(Zq7ImageControl*) {}

namespace {

// The type decides which ATK interfaces an object has, and a live object cannot change its type. A
// push button that becomes a check box keeps its object, as both are action controls, and only its
// role is set anew. One that becomes a spin button needs another object, which is why Build and
// SyncArea compare types.
GType TypeOf(EHfcRole role, int kind) {
    if (kind != kZq7Control) return zq7_control_get_type();
    switch (role) {
        case EHfcRole::kSpinButton:
        case EHfcRole::kLevelBar:
            return zq7_value_control_get_type();
        case EHfcRole::kText:
        case EHfcRole::kLabel:
            return zq7_text_control_get_type();
        case EHfcRole::kImage:
            return zq7_image_control_get_type();
        case EHfcRole::kComboBox:
            return zq7_combo_control_get_type();
        default:
            return zq7_action_control_get_type();
    }
}

// Takes what the window now says of the control, telling what changed (kTell... flags).
void Apply(AtkObject* object, const tagHfcAccessible& node, int tell) {
    Zq7Control* control = ControlOf(object);
    // A full copy, since the node is overwritten next and the old state is compared further down.
    // The node is replaced before any signal goes out, so a client that asks from within a signal
    // gets the new state.
    const tagHfcAccessible old = *control->node;
    *control->node = node;
    // A group takes little from its first member's node: a panel its panel name, a tab list
    // nothing. Its role was set by ObjectFor and must not be replaced by the member's.
    if (control->kind == kZq7Panel) {
        const char* name = atk_object_get_name(object);
        if (!name || node.panelName != name) atk_object_set_name(object, node.panelName.c_str());
    }
    if (control->kind != kZq7Control) return;
    // ATK's setters notify by themselves, so role, name and description are compared first to keep
    // an unchanged one quiet. The name and description of a new object are null and have to be
    // tested before they are compared.
    if (atk_object_get_role(object) != AtkRoleOf(node.role))
        atk_object_set_role(object, AtkRoleOf(node.role));
    const char* name = atk_object_get_name(object);
    if (!name || node.name != name) atk_object_set_name(object, node.name.c_str());
    const char* description = atk_object_get_description(object);
    if (!description || node.description != description)
        atk_object_set_description(object, node.description.c_str());
    // Everything above is needed even for a new object. What follows only announces, and a new
    // object has no earlier state that a client could know of.
    if ((tell & CHfcGtkAccessible::kTellChanges) == 0) return;
    if (old.checked != node.checked)
        atk_object_notify_state_change(
            object, node.role == EHfcRole::kPageTab ? ATK_STATE_SELECTED : ATK_STATE_CHECKED, node.checked);
    // ControlStates gives out both states from this one flag, so both are announced together.
    if (old.sensitive != node.sensitive) {
        atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, node.sensitive);
        atk_object_notify_state_change(object, ATK_STATE_ENABLED, node.sensitive);
    }
    // The whole text is told as removed and then inserted, with lengths in characters. Going from
    // "12" to "13" emits a removal of 2 at 0 with "12" and an insertion of 2 at 0 with "13"; an
    // empty side is left out. The signals belong to the text interface, hence the type test.
    if (old.text != node.text && ATK_IS_TEXT(object)) {
        const glong before = g_utf8_strlen(old.text.c_str(), -1),
                    after = g_utf8_strlen(node.text.c_str(), -1);
        if (before > 0) g_signal_emit_by_name(object, "text-remove", 0, gint(before), old.text.c_str());
        if (after > 0) g_signal_emit_by_name(object, "text-insert", 0, gint(after), node.text.c_str());
    }
    if (old.value != node.value && ATK_IS_VALUE(object))
        g_object_notify(G_OBJECT(object), "accessible-value");
    // Kept under its own flag, because a focus move inside the content is no news while the
    // content lacks the keyboard, or while the toolkit is about to announce it.
    if (old.focused != node.focused && (tell & CHfcGtkAccessible::kTellFocus) != 0)
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, node.focused);
}

// Gives up the owner's reference. The link is cut before the signal, so a client that asks during
// it already finds the object defunct. The object may be freed here, and the caller must drop it
// from m_mObjects.
void Retire(AtkObject* object) {
    ControlOf(object)->owner = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

// One action waiting for the idle callback. GLib frees it through the destroy function given with
// the source, whether the callback has run or the source was removed first.
struct tagActionRequest {
    CHfcGtkAccessible* owner;
    CHfcControl* control;
    int action;
    // The source's own number, so that OnIdleAction can strike it from the owner's list.
    guint source;
};

}  // namespace

// ---- the owner ----

GType CHfcGtkAccessible::ContentType() {
    return zq7_content_get_type();
}

// Gives null for a null widget, and for one whose owner has detached.
CHfcGtkAccessible* CHfcGtkAccessible::Of(GtkWidget* area) {
    return area ? static_cast<CHfcGtkAccessible*>(g_object_get_data(G_OBJECT(area), kOwnerKey)) : nullptr;
}

CHfcGtkAccessible::CHfcGtkAccessible(GtkWidget* area, CHfcPlatformWindowListener* listener)
    : m_pArea(area), m_pListener(listener) {
    g_object_set_data(G_OBJECT(area), kOwnerKey, this);
}

CHfcGtkAccessible::~CHfcGtkAccessible() {
    Detach();
}

// Ends all contact with the widget and the listener. It may run more than once, as the destructor
// calls it again: by then the pointers are null and the lists empty. The listener goes first, so
// that nothing called from here on can ask it for a description or an action.
void CHfcGtkAccessible::Detach() {
    m_pListener = nullptr;
    // The widget may outlive this a moment, its accessible object longer: neither finds it again.
    if (m_pArea) {
        g_object_set_data(G_OBJECT(m_pArea), kOwnerKey, nullptr);
        if (m_bActive)
            g_object_set_data(G_OBJECT(gtk_widget_get_accessible(m_pArea)), kFocusObjectKey, nullptr);
    }
    m_pArea = nullptr;
    if (m_uSyncSource) g_source_remove(m_uSyncSource);
    m_uSyncSource = 0;
    // Removing a source runs its destroy function, which frees the waiting request.
    for (guint source : std::vector<guint>(m_aActionSources)) g_source_remove(source);
    m_aActionSources.clear();
    // The tree and the two lookups hold plain pointers to the objects, while m_mObjects holds the
    // references. They are emptied first, so that a question asked during Retire's signal finds no
    // object that is on its way out.
    m_mRoot.children.clear();
    m_mPlaces.clear();
    m_mShown.clear();
    for (auto& [key, object] : m_mObjects) Retire(object);
    m_mObjects.clear();
    m_bActive = false;
}

// Reached from SetActive and from the first question about children. The flag is set before Sync,
// because Sync does nothing without it, and because questions that come back during Sync call this
// again and must return at once.
void CHfcGtkAccessible::Activate() {
    if (m_bActive || !m_pListener) return;
    m_bActive = true;
    if (std::string words; m_pListener->OnPlatformDialog(&words))
        if (GtkWidget* top = gtk_widget_get_toplevel(m_pArea); top && GTK_IS_WINDOW(top)) {
            AtkObject* window = gtk_widget_get_accessible(top);
            atk_object_set_role(window, ATK_ROLE_DIALOG);
            if (!words.empty()) atk_object_set_description(window, words.c_str());
        }
    // Run directly and not from idle, so the question that caused the activation is answered from
    // a filled tree.
    Sync();
}

void CHfcGtkAccessible::SetActive(bool active) {
    if (active) {
        Activate();
        return;
    }
    // Switching off cancels the waiting sync but keeps the tree and its objects. A later
    // activation, from here or from a client's question, compares the window's description with
    // them.
    if (m_uSyncSource) g_source_remove(m_uSyncSource);
    m_uSyncSource = 0;
    m_bActive = false;
}

void CHfcGtkAccessible::ContentChanged() {
    // Noted even while inactive, and cleared by the next full sync. If an idle callback already
    // waits for an area, this flag turns its work into a full sync, so no second source is needed.
    m_bAllChanged = true;
    if (!m_bActive || m_uSyncSource || !m_pListener) return;
    m_uSyncSource = g_idle_add(OnIdleSync, this);
}

// Gathers the changed rectangles into one that holds them all, for SyncArea. With no rectangles a
// sync is still queued, as the focus can move without an area being named.
void CHfcGtkAccessible::ContentChanged(const tagHfcRect* rects, int count) {
    if (!m_bActive || !m_pListener) return;
    // A focus ring is drawn outside its control: the controls it stands round are touched too.
    constexpr int ring = 4;
    for (int i = 0; rects && i < count; ++i) {
        const tagHfcRect& r = rects[i];
        // An empty rectangle must be dropped before it is grown, or the ring would turn it into a
        // real area 8 wide and 8 high.
        if (r.right <= r.left || r.bottom <= r.top) continue;
        const tagHfcRect grown{r.left - ring, r.top - ring, r.right + ring, r.bottom + ring};
        const tagHfcRect& c = m_mChanged;
        // The first rectangle replaces the empty one instead of being joined to it, which would
        // stretch the area to the content's origin. A change from 10 to 20 is held as 6 to 24.
        m_mChanged = c.right <= c.left || c.bottom <= c.top ? grown : Union(c, grown);
    }
    if (!m_uSyncSource) m_uSyncSource = g_idle_add(OnIdleSync, this);
}

gboolean CHfcGtkAccessible::OnIdleSync(gpointer self) {
    auto* owner = static_cast<CHfcGtkAccessible*>(self);
    // Cleared first: GLib removes this source on return, so Sync must not remove it too, and a
    // change reported during the work can queue a new callback.
    owner->m_uSyncSource = 0;
    if (owner->m_bAllChanged || !owner->SyncArea()) owner->Sync();
    return G_SOURCE_REMOVE;
}

// Finds the object kept under the key or makes one, and reports through made whether it is new.
// Objects stay in m_mObjects when they leave the tree, which is how a page shown again gets its
// old ones back. One whose type no longer fits is retired and replaced.
AtkObject* CHfcGtkAccessible::ObjectFor(const Key& key, const tagHfcAccessible& node, int kind,
                                        AtkObject* parent, bool* made) {
    const GType type = TypeOf(node.role, kind);
    auto it = m_mObjects.find(key);
    if (it != m_mObjects.end() && G_OBJECT_TYPE(it->second) == type) {
        *made = false;
        return it->second;
    }
    if (it != m_mObjects.end()) {
        Retire(it->second);
        m_mObjects.erase(it);
    }
    auto* object = ATK_OBJECT(g_object_new(type, nullptr));
    // Owner and kind go in before the role and the parent, since setting those can notify clients,
    // who may then question the object.
    ControlOf(object)->owner = this;
    ControlOf(object)->kind = kind;
    if (kind == kZq7TabList) atk_object_set_role(object, ATK_ROLE_PAGE_TAB_LIST);
    if (kind == kZq7Panel) atk_object_set_role(object, ATK_ROLE_PANEL);
    if (parent) atk_object_set_parent(object, parent);
    // The map takes over the reference that g_object_new returned; Retire gives it up.
    m_mObjects[key] = object;
    *made = true;
    return object;
}

void CHfcGtkAccessible::Sync() {
    // A waiting callback would only repeat the work done here.
    if (m_uSyncSource) g_source_remove(m_uSyncSource);
    m_uSyncSource = 0;
    if (!m_bActive || !m_pListener || !m_pArea) return;
    std::vector<tagHfcAccessible> nodes;
    m_pListener->OnPlatformDescribe(&nodes);
    const std::vector<tagWanted> wanted = WantedOf(nodes);
    tagEntry tree;
    tree.object = gtk_widget_get_accessible(m_pArea);
    std::vector<tagChildChange> changes;
    std::vector<AtkObject*> made;
    // Compares with m_mRoot, which must stay whole until Build has returned; the new tree takes
    // its place just after.
    Build(&tree, &m_mRoot, nodes, wanted, 0, &changes, &made);
    // The tree stands as the window says before the accessibility hears of a change to it: what it
    // asks of an object told of is answered from the new tree.
    m_mRoot = std::move(tree);
    // Places point at entries inside m_mRoot, so they can be noted only once the tree has reached
    // its final place, and must be noted again whenever it is replaced.
    m_mPlaces.clear();
    NotePlaces(m_mRoot);
    NoteShown();
    Tell(changes, made);
    FollowFocus();
}

// Goes down the whole tree. The content's own accessible is not entered, so whoever looks up a
// parent has to compare with it separately.
void CHfcGtkAccessible::NotePlaces(const tagEntry& entry) {
    for (size_t i = 0; i < entry.children.size(); ++i) {
        m_mPlaces[entry.children[i].object] = {&entry.children[i], int(i)};
        NotePlaces(entry.children[i]);
    }
}

void CHfcGtkAccessible::NoteShown() {
    m_mShown.clear();
    // A group's key starts with its first member's serial. Without the test on kind, a tab list
    // could take the place of its first tab in this lookup.
    for (const auto& [object, place] : m_mPlaces)
        if (ControlOf(object)->kind == kZq7Control) m_mShown[place.entry->key.first] = object;
    // A full sync has covered any area gathered so far, so both marks of pending change are
    // cleared.
    m_mChanged = {0, 0, 0, 0};
    m_bAllChanged = false;
}

// Only the controls within the area changed, and the focus: those alone are described again (the
// level meter moving costs its own description, not the page's). False when the area holds what
// the tree does not (a control come or gone there, the focus gone elsewhere): the whole is then.
bool CHfcGtkAccessible::SyncArea() {
    // True here means that there is nothing to do, which keeps OnIdleSync from going on to a full
    // sync.
    if (!m_bActive || !m_pListener || !m_pArea) return true;
    const tagHfcRect area = m_mChanged;
    std::vector<tagHfcAccessible> nodes;
    if (!m_pListener->OnPlatformDescribeArea(area, &nodes)) return false;
    std::vector<AtkObject*> objects;
    for (const tagHfcAccessible& node : nodes) {
        auto it = m_mShown.find(node.serial);
        // A serial that is not in the tree means a new control, and another type means that its
        // object must be replaced; both are work for Build.
        if (it == m_mShown.end() || G_OBJECT_TYPE(it->second) != TypeOf(node.role, kZq7Control)) return false;
        objects.push_back(it->second);
    }
    // Every object of the tree the area touches, and the one focused, is among them.
    const auto among = [&](AtkObject* object) {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    };
    for (const auto& [serial, object] : m_mShown) {
        const tagHfcAccessible& was = *ControlOf(object)->node;
        const tagHfcRect& r = was.rect;
        // The comparisons are strict, so edges that only meet do not count: an area ending at 24
        // leaves out a control starting at 24.
        const bool within =
            r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom;
        // The control that had the focus must be described again even if it lies outside the area,
        // or its node would keep the focus beside the one that has it now.
        if ((within || was.focused) && !among(object)) return false;
    }
    // The area's description knows nothing of the page a control is on: that stays as it was.
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].pageTab = ControlOf(objects[i])->node->pageTab;
        Apply(objects[i], nodes[i], Telling());
    }
    m_mChanged = {0, 0, 0, 0};
    FollowFocus();
    return true;
}

// What the content holds now: the controls in reading order, each page's inside its tab, the tabs
// of one set in a list at the place of its first tab, the controls drawn under one caption in a
// panel at the place of the first of them.
std::vector<CHfcGtkAccessible::tagWanted> CHfcGtkAccessible::WantedOf(
    const std::vector<tagHfcAccessible>& nodes) {
    // The plan is a flat list in which children are named by index, because adding to the vector
    // can move its elements. Entry 0 is the content itself and has no node.
    std::vector<tagWanted> wanted(1, tagWanted{{0, 0}, -1, kZq7Control, {}});
    const auto add = [&wanted](size_t container, tagWanted want) {
        wanted.push_back(std::move(want));
        wanted[container].children.push_back(wanted.size() - 1);
        return wanted.size() - 1;
    };
    // From a tab's serial to its place in the plan. A tab has to come before its page's controls
    // in the description: a control whose tab is not yet known goes straight into the content.
    std::map<uint64_t, size_t> tabs;
    // A layer's tab list (its group) or panel (its number negated) within one container.
    std::map<std::tuple<size_t, const void*, int32_t>, size_t> groups;
    const auto group = [&](size_t container, const tagHfcAccessible& node, int i, int32_t number, int kind) {
        auto [it, first] = groups.try_emplace({container, node.layer, number}, 0);
        // The group is keyed by its first member's serial and the number: 0 stands for a control,
        // above 0 for a tab list and below 0 for a panel, so a tab and the list that starts with
        // it have different keys.
        if (first) it->second = add(container, {{node.serial, number}, i, kind, {}});
        return it->second;
    };
    // Take tab 5 and tab 6, both of group 1, then a button whose page tab is 5. The first makes
    // the list {5, 1} with {5, 0} in it, the second joins that list as {6, 0}, and the button
    // becomes a child of {5, 0}.
    for (int i = 0; i < int(nodes.size()); ++i) {
        const tagHfcAccessible& node = nodes[size_t(i)];
        size_t container = 0;
        if (auto it = node.pageTab ? tabs.find(node.pageTab) : tabs.end(); it != tabs.end())
            container = it->second;
        // The order sets the nesting: first the page's tab, then a panel within it, then a tab
        // list within the panel.
        if (node.panel != 0) container = group(container, node, i, -node.panel, kZq7Panel);
        const bool tab = node.role == EHfcRole::kPageTab;
        if (tab && node.group != 0) container = group(container, node, i, node.group, kZq7TabList);
        const size_t at = add(container, {{node.serial, 0}, i, kZq7Control, {}});
        if (tab) tabs[node.serial] = at;
    }
    return wanted;
}

// The entry at the wanted place at, made from what it was: the children from the start that stand
// as they stood keep their objects and take what the window now says of them, telling what changed;
// from the first that differs on they are replaced, the changes noted to tell. A control that
// stays (the tool bar's) keeps its object; the objects of a page no longer shown are kept for its
// next showing (the pages are kept too): a page shown again costs no new objects, only what changed
// on it meanwhile.
void CHfcGtkAccessible::Build(tagEntry* entry, const tagEntry* was,
                              const std::vector<tagHfcAccessible>& nodes,
                              const std::vector<tagWanted>& wanted, size_t at,
                              std::vector<tagChildChange>* changes, std::vector<AtkObject*>* made) {
    const std::vector<size_t>& children = wanted[at].children;
    const size_t before = was ? was->children.size() : 0;
    // The same key is not enough, as a control can change to a role that needs another type of
    // object.
    const auto stands = [&](size_t i) {
        const tagWanted& want = wanted[children[i]];
        const tagEntry& old = was->children[i];
        return want.key == old.key &&
               G_OBJECT_TYPE(old.object) == TypeOf(nodes[size_t(want.node)].role, want.kind);
    };
    size_t kept = 0;
    while (kept < children.size() && kept < before && stands(kept)) ++kept;
    // This entry's changes come before its children's: a parent is told of before what it holds.
    const size_t mine = changes->size();
    entry->children.reserve(children.size());
    for (size_t c = 0; c < children.size(); ++c) {
        const tagWanted& want = wanted[children[c]];
        const tagHfcAccessible& node = nodes[size_t(want.node)];
        tagEntry child;
        child.key = want.key;
        if (c < kept) {
            child.object = was->children[c].object;
            Apply(child.object, node, Telling());
        } else {
            bool fresh = false;
            child.object = ObjectFor(want.key, node, want.kind, entry->object, &fresh);
            // An object can come back under another parent, for instance when its control is now
            // drawn inside a panel; a client walking upwards would otherwise reach the old one.
            if (child.object->accessible_parent != entry->object)
                atk_object_set_parent(child.object, entry->object);
            // A new object is filled in silently, as no client has heard of it. It goes into made,
            // so that Tell can announce its focus after its place in the tree.
            Apply(child.object, node, fresh ? kTellNothing : Telling());
            if (fresh) made->push_back(child.object);
        }
        // Beyond the kept children there is no old entry to compare with, so all that such a child
        // holds is told as added.
        Build(&child, c < kept ? &was->children[c] : nullptr, nodes, wanted, children[c], changes, made);
        entry->children.push_back(std::move(child));
    }
    if (kept == children.size() && kept == before) return;
    // Removals run from the last to the first and additions upwards, so each index is right at the
    // moment it is told. From A B C to A X B C one child is kept; 2 and 1 are told as removed,
    // then 1, 2 and 3 as added.
    std::vector<tagChildChange> told;
    for (size_t i = before; i-- > kept;)
        told.push_back({entry->object, false, int(i), ATK_OBJECT(g_object_ref(was->children[i].object))});
    for (size_t i = kept; i < children.size(); ++i)
        told.push_back({entry->object, true, int(i), ATK_OBJECT(g_object_ref(entry->children[i].object))});
    changes->insert(changes->begin() + std::ptrdiff_t(mine), told.begin(), told.end());
}

void CHfcGtkAccessible::Tell(const std::vector<tagChildChange>& changes,
                             const std::vector<AtkObject*>& made) {
    static const guint changed = g_signal_lookup("children-changed", ATK_TYPE_OBJECT);
    static const GQuark removed = g_quark_from_static_string("remove"),
                        added = g_quark_from_static_string("add");
    // The detail of the signal tells additions from removals, so a client can listen for one of
    // them alone.
    for (const tagChildChange& change : changes) {
        g_signal_emit(change.parent, changed, change.added ? added : removed, gint(change.index),
                      change.child);
        g_object_unref(change.child);
    }
    // A new object that has the focus says so once it is in the tree (one kept said so above).
    if ((Telling() & kTellFocus) != 0)
        for (AtkObject* object : made)
            if (ControlOf(object)->kind == kZq7Control && ControlOf(object)->node->focused)
                atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
}

// Changes are told in any case. The focus is told only while the content has the keyboard, and not
// during OnKeyFocusIn, where the toolkit is about to announce it and clients would hear it twice.
int CHfcGtkAccessible::Telling() const {
    return kTellChanges | (HasKeyFocus() && !m_bFocusSaidByToolkit ? kTellFocus : 0);
}

bool CHfcGtkAccessible::HasKeyFocus() const {
    return m_pArea && gtk_widget_has_focus(m_pArea);
}

// The toolkit says the content's focus as that of the object it names for it: the focused control's.
void CHfcGtkAccessible::FollowFocus() {
    AtkObject* focused = nullptr;
    for (const auto& [serial, object] : m_mShown)
        if (ControlOf(object)->node->focused) focused = object;
    AtkObject* area = gtk_widget_get_accessible(m_pArea);
    // With the same object still named there is nothing to do, and the reference already held
    // stays as it is.
    if (g_object_get_data(G_OBJECT(area), kFocusObjectKey) == focused) return;
    if (focused)
        g_object_set_data_full(G_OBJECT(area), kFocusObjectKey, g_object_ref(focused), g_object_unref);
    else
        g_object_set_data(G_OBJECT(area), kFocusObjectKey, nullptr);
}

void CHfcGtkAccessible::OnKeyFocusIn() {
    // The listener hears of the focus before it is asked to describe the content, so the
    // description in Sync can already take it into account.
    if (m_pListener) m_pListener->OnPlatformKeyFocusIn();
    // The toolkit's announcement of the content's focus, which follows, says the control's.
    m_bFocusSaidByToolkit = true;
    Sync();
    m_bFocusSaidByToolkit = false;
}

// A client's question is what wakes an inactive owner, so the tree is brought up before it is
// counted. An object kept for a later showing has no place in the tree and reports 0 children.
int CHfcGtkAccessible::GetChildCount(AtkObject* parent) {
    if (!m_pArea) return 0;
    Activate();
    if (parent == gtk_widget_get_accessible(m_pArea)) return int(m_mRoot.children.size());
    auto it = m_mPlaces.find(parent);
    return it == m_mPlaces.end() ? 0 : int(it->second.entry->children.size());
}

AtkObject* CHfcGtkAccessible::RefChild(AtkObject* parent, int index) {
    if (!m_pArea) return nullptr;
    Activate();
    const tagEntry* entry = nullptr;
    if (parent == gtk_widget_get_accessible(m_pArea)) {
        entry = &m_mRoot;
    } else if (auto it = m_mPlaces.find(parent); it != m_mPlaces.end()) {
        entry = it->second.entry;
    }
    if (!entry || index < 0 || index >= int(entry->children.size())) return nullptr;
    // ATK expects a new reference here, which the caller gives back.
    return ATK_OBJECT(g_object_ref(entry->children[size_t(index)].object));
}

AtkObject* CHfcGtkAccessible::ShownObject(uint64_t serial) const {
    auto it = m_mShown.find(serial);
    return it == m_mShown.end() ? nullptr : it->second;
}

// Looks through the groups too, since a panel can be named by a label. The serial must not be 0:
// CaptionOf uses that for no caption, and it would match all objects without one.
std::vector<AtkObject*> CHfcGtkAccessible::LabelledBy(uint64_t serial) const {
    std::vector<AtkObject*> named;
    for (const auto& [object, place] : m_mPlaces)
        if (CaptionOf(ControlOf(object)) == serial) named.push_back(object);
    return named;
}

bool CHfcGtkAccessible::InTree(AtkObject* object) const {
    return m_mPlaces.count(object) != 0;
}

tagHfcRect CHfcGtkAccessible::RectOf(AtkObject* object) const {
    return ControlOf(object)->kind == kZq7Control ? ControlOf(object)->node->rect : GroupRect(object);
}

// Round the tabs of a list, the controls of a panel (a tab's own place is its own, not its page's).
tagHfcRect CHfcGtkAccessible::GroupRect(AtkObject* group) const {
    tagHfcRect all{0, 0, 0, 0};
    auto it = m_mPlaces.find(group);
    // A group outside the tree has no members to measure, so the rectangle of its first member, as
    // last described, stands in.
    if (it == m_mPlaces.end()) return ControlOf(group)->node->rect;
    const std::vector<tagEntry>& children = it->second.entry->children;
    for (size_t i = 0; i < children.size(); ++i) {
        // A member can itself be a group, such as a tab list in a panel; RectOf then comes back
        // here for it.
        const tagHfcRect r = RectOf(children[i].object);
        all = i == 0 ? r : Union(all, r);
    }
    return all;
}

int CHfcGtkAccessible::GetIndexInParent(AtkObject* child) {
    auto it = m_mPlaces.find(child);
    return it == m_mPlaces.end() ? -1 : it->second.index;
}

bool CHfcGtkAccessible::IsInView(const tagHfcRect& r) const {
    GtkWidget* viewport = m_pArea ? gtk_widget_get_ancestor(m_pArea, GTK_TYPE_VIEWPORT) : nullptr;
    if (!viewport) return true;
    GtkAdjustment* h = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(viewport));
    GtkAdjustment* v = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(viewport));
    const double across = gtk_adjustment_get_page_size(h), down = gtk_adjustment_get_page_size(v);
    // A viewport without a size has nothing to judge by, so the control counts as in view.
    if (across <= 0 || down <= 0) return true;
    const double left = gtk_adjustment_get_value(h), top = gtk_adjustment_get_value(v), s = m_iScale;
    // The viewport scrolls in the toolkit's pixels and the rectangle is in the content's, hence
    // the scale. At scale 2 with top 100 and a page of 300, the view runs from 200 to 800: a
    // control from 790 to 820 is in view, one starting at 800 is not.
    return r.left < (left + across) * s && r.right > left * s && r.top < (top + down) * s &&
           r.bottom > top * s;
}

void CHfcGtkAccessible::ViewChanged() {
    if (!m_bActive) return;
    // Goes over the kept objects as well as those in the tree, so controls of a page that has gone
    // are told as no longer showing.
    for (auto& [key, object] : m_mObjects) {
        Zq7Control* control = ControlOf(object);
        if (!control->node) continue;
        const gboolean showing = InTree(object) && IsInView(RectOf(object));
        if (showing == control->showing) continue;
        control->showing = showing;
        atk_object_notify_state_change(object, ATK_STATE_SHOWING, showing);
    }
}

void CHfcGtkAccessible::GetContentOrigin(int* x, int* y, AtkCoordType type) {
    *x = *y = 0;
    GdkWindow* window = m_pArea ? gtk_widget_get_window(m_pArea) : nullptr;
    // Relative to the parent the origin is 0, 0, so the extents come out in the content's own
    // coordinates.
    if (!window || type == ATK_XY_PARENT) return;
    gdk_window_get_origin(window, x, y);
    // For window coordinates the top-level window's origin is taken off: content at 300, 200 in a
    // window at 250, 150 gives 50, 50.
    if (type == ATK_XY_WINDOW) {
        GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(m_pArea));
        int tx = 0, ty = 0;
        if (top) gdk_window_get_origin(top, &tx, &ty);
        *x -= tx;
        *y -= ty;
    }
}

bool CHfcGtkAccessible::RequestAction(CHfcControl* control, int action) {
    if (!m_pListener || !control) return false;
    // The action waits for idle, so the client's call returns before the listener does anything,
    // which may include closing the window. Detach removes the requests that are still waiting.
    auto* request = new tagActionRequest{this, control, action, 0};
    request->source = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, OnIdleAction, request,
                                      [](gpointer data) { delete static_cast<tagActionRequest*>(data); });
    m_aActionSources.push_back(request->source);
    return true;
}

gboolean CHfcGtkAccessible::OnIdleAction(gpointer data) {
    auto* request = static_cast<tagActionRequest*>(data);
    CHfcGtkAccessible* owner = request->owner;
    auto& sources = owner->m_aActionSources;
    // Struck off before the listener is called, because the action may lead to Detach, which would
    // then try to remove the source that is running. After the listener's call the owner is not
    // touched again, as it may be gone.
    sources.erase(std::remove(sources.begin(), sources.end(), request->source), sources.end());
    if (owner->m_pListener) owner->m_pListener->OnPlatformAccessibleAction(request->control, request->action);
    return G_SOURCE_REMOVE;
}

// Unlike an action, this calls the listener directly, since the caller wants to know whether the
// value was taken. The sync is queued even after a refusal.
bool CHfcGtkAccessible::SetValue(CHfcControl* control, double value) {
    if (!m_pListener || !control) return false;
    const bool set = m_pListener->OnPlatformAccessibleValue(control, value);
    // What the page shows now is told at once.
    ContentChanged();
    return set;
}
