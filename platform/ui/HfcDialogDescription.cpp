/*
 * Turns interface XML into a list of windows and their items with GLib's streaming markup parser.
 * Load hands the parser a state that its callbacks share: StartElement adds windows and items and
 * notes which property is open, Text stores that property's text, and EndElement closes what was
 * opened. The static helpers translate item names, commands and class names, and the callbacks
 * rely on them to decide what is kept.
 */
#include "platform/ui/HfcDialogDescription.h"

#include <glib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/HfcFile.h"
#include "platform/core/HfcResourceFile.h"

namespace {

// True for four printable ASCII characters. The terminator lies below 0x20, so a shorter text ends
// the loop before anything behind it is read.
bool IsFourCharCode(const char* text) {
    for (int i = 0; i < 4; ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x20 || static_cast<unsigned char>(text[i]) > 0x7E)
            return false;
    }
    return true;
}

// The first character lands in the highest byte: "T284" gives 0x54323834. The caller must have
// checked that four characters are there.
uint32_t FourCharCode(const char* text) {
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// A decimal number of at most nine digits, the whole text.
bool ParseDecimal(const char* text, int* value) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below can't
    // overflow.
    if (!*text || std::strlen(text) > 9) return false;
    int v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
    }
    *value = v;
    return true;
}

struct tagParseState {
    std::vector<tagHfcDialogWindowDescription>* windows;
    // For every open <object>: the index of its item in the current window, or -1.
    std::vector<int> objects;
    // The property whose text is being read: "label", "title" or empty.
    std::string property;
    // An index into the last window's items, or -1 when the property belongs to an object that
    // isn't an item.
    int propertyItem = -1;
    bool propertyOfWindow = false;
};

void StartElement(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values,
                  gpointer data, GError**) {
    auto* s = static_cast<tagParseState*>(data);
    if (!std::strcmp(element, "object")) {
        const char* id = CHfcDialogDescription::Attribute(names, values, "id");
        const char* cls = CHfcDialogDescription::Attribute(names, values, "class");
        int item = -1;
        // An object with no other open around it is a window, even without an id (its name is then
        // empty). Nested ones become items only if their id parses as an item name.
        if (s->objects.empty()) {
            tagHfcDialogWindowDescription window;
            window.name = id ? id : "";
            s->windows->push_back(window);
        } else if (id && !s->windows->empty()) {
            tagHfcDialogItemDescription d;
            if (CHfcDialogDescription::ParseItemName(id, &d.signature, &d.id)) {
                d.kind = CHfcDialogDescription::KindOfClass(cls ? cls : "");
                s->windows->back().items.push_back(d);
                item = int(s->windows->back().items.size()) - 1;
            }
        }
        // Pushed for every object, item or not, because EndElement pops one entry for each closing
        // tag; skipping the others would tie later properties and signals to the wrong object.
        s->objects.push_back(item);
    } else if (!std::strcmp(element, "signal") && !s->objects.empty() && s->objects.back() >= 0) {
        uint32_t command = 0;
        const char* handler = CHfcDialogDescription::Attribute(names, values, "handler");
        if (handler && CHfcDialogDescription::ParseCommand(handler, &command)) {
            // The signal's own name isn't looked at; if several handlers name a command, the last
            // one stays.
            tagHfcDialogItemDescription& d = s->windows->back().items[s->objects.back()];
            d.hasCommand = true;
            d.command = command;
        }
    } else if (!std::strcmp(element, "accelerator") && !s->objects.empty() && s->objects.back() >= 0) {
        const char* key = CHfcDialogDescription::Attribute(names, values, "key");
        const char* signal = CHfcDialogDescription::Attribute(names, values, "signal");
        const char* modifiers = CHfcDialogDescription::Attribute(names, values, "modifiers");
        if (key && signal && !std::strcmp(signal, "clicked") && (!modifiers || !*modifiers))
            s->windows->back().items[s->objects.back()].keys.push_back(key);
    } else if (!std::strcmp(element, "property") && !s->objects.empty()) {
        const char* name = CHfcDialogDescription::Attribute(names, values, "name");
        s->property = name ? name : "";
        s->propertyItem = s->objects.back();
        // With just one object open, the property sits directly in the window and not in something
        // nested.
        s->propertyOfWindow = s->objects.size() == 1;
    }
}

void EndElement(GMarkupParseContext*, const gchar* element, gpointer data, GError**) {
    auto* s = static_cast<tagParseState*>(data);
    if (!std::strcmp(element, "object") && !s->objects.empty()) s->objects.pop_back();
    // GLib also reports the white space between elements as text; with the property still set, it
    // would overwrite the title or label just read.
    if (!std::strcmp(element, "property")) s->property.clear();
}

void Text(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**) {
    auto* s = static_cast<tagParseState*>(data);
    if (s->windows->empty()) return;
    if (s->propertyOfWindow && s->property == "title") {
        // The parser's text need not end in a terminator, so its length is passed along.
        s->windows->back().title.assign(text, length);
    } else if (s->propertyItem >= 0 && s->property == "label") {
        s->windows->back().items[s->propertyItem].text.assign(text, length);
    }
}

}  // namespace

bool CHfcDialogDescription::Load(const char* path) {
    // Pointers that GetWindow gave out earlier are invalid from here on.
    m_aWindows.clear();
    tagParseState state{&m_aWindows, {}, {}, -1, false};
    const GMarkupParser parser = {StartElement, EndElement, Text, nullptr, nullptr};
    const bool ok = ParseFile(path, parser, &state);
    // Windows read before the error are dropped, so a failed load never leaves half a description.
    if (!ok) m_aWindows.clear();
    return ok;
}

bool CHfcDialogDescription::ParseFile(const char* path, const GMarkupParser& parser, void* data) {
    std::string contents;
    if (!path || !CHfcFile::ReadWholeFile(path, &contents)) return false;
    GMarkupParseContext* context = g_markup_parse_context_new(&parser, G_MARKUP_DEFAULT_FLAGS, data, nullptr);
    // The second call catches a document that stops with elements still open, which the first
    // accepts as input yet to be continued.
    const bool ok =
        g_markup_parse_context_parse(context, contents.data(), gssize(contents.size()), nullptr) &&
        g_markup_parse_context_end_parse(context, nullptr);
    g_markup_parse_context_free(context);
    return ok;
}

const char* CHfcDialogDescription::Attribute(const char** names, const char** values, const char* wanted) {
    for (int i = 0; names[i]; ++i) {
        if (!std::strcmp(names[i], wanted)) return values[i];
    }
    return nullptr;
}

// With duplicate names the first window in the file wins. The result points into the list and
// lasts until the next Load.
const tagHfcDialogWindowDescription* CHfcDialogDescription::GetWindow(const char* name) const {
    if (!name) return nullptr;
    for (const tagHfcDialogWindowDescription& w : m_aWindows) {
        if (w.name == name) return &w;
    }
    return nullptr;
}

bool CHfcDialogDescription::FindFile(const char* nib, std::string& path) {
    if (!nib || !HfcIsValidResourceName(nib)) return false;
    std::string found;
    if (!HfcGetResourcePath((std::string(nib) + ".ui").c_str(), &found)) return false;
    struct stat st;
    // A folder of that name is refused too; path is written only on success.
    if (stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    path = found;
    return true;
}

std::string CHfcDialogDescription::FormatItemName(uint32_t signature, int id) {
    char name[32];
    // At most 17 bytes: four characters, the hyphen, an int of up to 11 characters and the
    // terminator.
    std::snprintf(name, sizeof name, "%c%c%c%c-%d", char(signature >> 24), char(signature >> 16),
                  char(signature >> 8), char(signature), id);
    return name;
}

bool CHfcDialogDescription::ParseItemName(const char* name, uint32_t* signature, int* id) {
    // Six characters is the shortest name: the signature, the hyphen and one digit. Both outputs
    // stay untouched on failure, and either may be null.
    if (!name || std::strlen(name) < 6 || name[4] != '-' || !IsFourCharCode(name)) return false;
    int number = 0;
    if (!ParseDecimal(name + 5, &number)) return false;
    if (signature) *signature = FourCharCode(name);
    if (id) *id = number;
    return true;
}

bool CHfcDialogDescription::ParseCommand(const char* handler, uint32_t* command) {
    static const char kPrefix[] = "command:";
    if (!handler || std::strncmp(handler, kPrefix, sizeof kPrefix - 1)) return false;
    const char* rest = handler + sizeof kPrefix - 1;
    // The quoted form is six characters with its quotes, so 'Zatd' gives 0x5A617464; anything else
    // must be a plain decimal, as 9000 is.
    if (std::strlen(rest) == 6 && rest[0] == '\'' && rest[5] == '\'' && IsFourCharCode(rest + 1)) {
        *command = FourCharCode(rest + 1);
        return true;
    }
    int number = 0;
    if (!ParseDecimal(rest, &number)) return false;
    *command = uint32_t(number);
    return true;
}

EHfcDialogItemKind CHfcDialogDescription::KindOfClass(const char* className) {
    static const struct {
        const char* name;
        EHfcDialogItemKind kind;
    } kClasses[] = {
        {"GtkButton", EHfcDialogItemKind::kPushButton},
        {"GtkCheckButton", EHfcDialogItemKind::kCheckBox},
        {"GtkToggleButton", EHfcDialogItemKind::kCheckBox},
        {"GtkProgressBar", EHfcDialogItemKind::kProgressBar},
        {"GtkLabel", EHfcDialogItemKind::kStaticText},
        {"GtkEntry", EHfcDialogItemKind::kEditText},
        {"GtkComboBoxText", EHfcDialogItemKind::kPopupMenu},
    };
    for (const auto& c : kClasses) {
        if (!std::strcmp(className, c.name)) return c.kind;
    }
    // An unlisted or missing class still yields an item, of kind kOther, so it can be found by its
    // signature and number.
    return EHfcDialogItemKind::kOther;
}
