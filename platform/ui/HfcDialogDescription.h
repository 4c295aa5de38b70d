#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/HfcDialogWindow.h"

typedef struct _GMarkupParser GMarkupParser;

// One item of a described dialog window.
struct tagHfcDialogItemDescription {
    uint32_t signature = 0;
    int id = 0;
    EHfcDialogItemKind kind = EHfcDialogItemKind::kNone;
    bool hasCommand = false;
    uint32_t command = 0;
    std::string text;               // the label the description gives, if any
    std::vector<std::string> keys;  // the keys that click it wherever the window's focus is ("Escape")
};

struct tagHfcDialogWindowDescription {
    std::string name;
    std::string title;
    std::vector<tagHfcDialogItemDescription> items;
};

// Reads the program's interface description (GtkBuilder XML) without a toolkit: which windows it
// holds and, for each, the items named "<signature>-<number>" with their kind, command and the
// keys that click them (an accelerator without modifiers on the "clicked" signal). The
// real backend builds the windows with the toolkit; the headless one builds its in-memory windows
// from this, so both answer to the same file.
class CHfcDialogDescription {
public:
    // Parses the file; false when it is missing or not well formed.
    bool Load(const char* path);
    const tagHfcDialogWindowDescription* GetWindow(const char* name) const;
    const std::vector<tagHfcDialogWindowDescription>& GetWindows() const { return m_aWindows; }

    // The path of the interface description `nib` ("main" gives "<resources>/main.ui"); false for
    // a name that could leave the resources folder or a file that does not exist.
    static bool FindFile(const char* nib, std::string& path);

    // "T284-9000" for the signature 'T284' and the number 9000, and back.
    static std::string FormatItemName(uint32_t signature, int id);
    static bool ParseItemName(const char* name, uint32_t* signature, int* id);
    // A command named in a signal handler: "command:9000" or "command:'Zatd'".
    static bool ParseCommand(const char* handler, uint32_t* command);
    // The item kind of a toolkit class name ("GtkCheckButton" is a check box, and so on).
    static EHfcDialogItemKind KindOfClass(const char* className);

    // Runs the parser over the whole file; false when it can't be read or is not well formed (or
    // a callback set an error).
    static bool ParseFile(const char* path, const GMarkupParser& parser, void* data);
    // The value of an element's attribute, or null.
    static const char* Attribute(const char** names, const char** values, const char* wanted);

private:
    std::vector<tagHfcDialogWindowDescription> m_aWindows;
};
