#include "platform/ui/HfcKeyTable.h"

#include <glib.h>

namespace {

struct tagKeyEntry {
    uint32_t keysym;
    int32_t character;
    int32_t key;
};

// The window system's keysyms of the keys that carry a code of their own.
constexpr tagKeyEntry kKeyTable[] = {
    {0xFF08, 8, 8},      // BackSpace
    {0xFF1B, 27, 27},    // Escape
    {0xFF8D, 13, 13},    // KP_Enter: the Enter character 3 arrives as 13
    {0xFF0D, 13, 0},     // Return
    {0xFFFF, 0x7F, 46},  // Delete
    {0xFF9F, 0x7F, 46},  // KP_Delete
    {0xFF51, 0x1C, 37},  // Left
    {0xFF96, 0x1C, 37},  // KP_Left
    {0xFF52, 0x1E, 38},  // Up
    {0xFF97, 0x1E, 38},  // KP_Up
    {0xFF53, 0x1D, 39},  // Right
    {0xFF98, 0x1D, 39},  // KP_Right
    {0xFF54, 0x1F, 40},  // Down
    {0xFF99, 0x1F, 40},  // KP_Down
    {0xFF09, 9, 0},      // Tab
    {0xFE20, 9, 0},      // ISO_Left_Tab (shift and tab)
    {0xFF50, 1, 0},      // Home
    {0xFF95, 1, 0},      // KP_Home
    {0xFF57, 4, 0},      // End
    {0xFF9C, 4, 0},      // KP_End
    {0xFF55, 11, 0},     // Prior (page up)
    {0xFF9A, 11, 0},     // KP_Prior
    {0xFF56, 12, 0},     // Next (page down)
    {0xFF9B, 12, 0},     // KP_Next
};

// The window system's modifier masks.
constexpr uint32_t kShiftMask = 1u << 0;
constexpr uint32_t kControlMask = 1u << 2;
constexpr uint32_t kMod1Mask = 1u << 3;
constexpr uint32_t kMod4Mask = 1u << 6;
constexpr uint32_t kSuperMask = 1u << 26;

// The byte of a character in the system's text encoding (Mac Roman); -1 when it has none.
int SystemByteOf(uint32_t unicode) {
    if (unicode >= 32 && unicode < 127) return int(unicode);
    if (unicode < 0xA0 || unicode > 0x10FFFF || (unicode >= 0xD800 && unicode < 0xE000)) return -1;
    char utf8[8] = {};
    const int length = g_unichar_to_utf8(gunichar(unicode), utf8);
    gsize written = 0;
    gchar* converted = g_convert(utf8, length, "MACINTOSH", "UTF-8", nullptr, &written, nullptr);
    int byte = -1;
    if (converted && written == 1) byte = int(static_cast<unsigned char>(converted[0]));
    g_free(converted);
    return byte >= 128 ? byte : -1;
}

}  // namespace

bool HfcTranslateKey(uint32_t keysym, uint32_t unicode, tagHfcKeyCode* code) {
    if (!code) return false;
    for (const tagKeyEntry& entry : kKeyTable) {
        if (entry.keysym == keysym) {
            *code = {entry.character, entry.key};
            return true;
        }
    }
    const int byte = SystemByteOf(unicode);
    if (byte < 0) return false;
    // Characters are passed on as signed bytes, as the keyboard delivers them.
    *code = {int32_t(static_cast<signed char>(byte)), 0};
    return true;
}

int HfcTranslateModifiers(uint32_t state) {
    int modifiers = 0;
    if (state & kShiftMask) modifiers |= 1;
    if (state & kControlMask) modifiers |= 2;
    if (state & kMod1Mask) modifiers |= 4;
    if (state & (kSuperMask | kMod4Mask)) modifiers |= 8;
    return modifiers;
}
