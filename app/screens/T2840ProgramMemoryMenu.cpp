/*
 * Builds a two-level popup menu of programs, shows it once and takes it down again. Execute drives
 * the whole cycle: CreateMenu fills the main menu and its submenus, the popup is tracked, and
 * DestroyMenu releases them whether or not building succeeded. The selected program must be set
 * before Execute, as it decides both the check marks and where the menu opens.
 */
#include "app/screens/T2840ProgramMemoryMenu.h"

#include <new>

#include "framework/core/EfStringTable.h"
#include "framework/ui/EfPopupMenu.h"

namespace {

// A missing table or text becomes an empty string, so menu items are never given a null pointer.
const char* StringOf(const char* key, int index) {
    CEfStringTable* table = GetStringTable();
    const char* text = table ? table->GetString(key, index) : nullptr;
    return text ? text : "";
}

}  // namespace

CT2840ProgramMemoryMenu::~CT2840ProgramMemoryMenu() {
    DestroyMenu();
}

// The answer stays -1 when the menu can't be built.
int CT2840ProgramMemoryMenu::Execute(int x, int y, CHfcWindow* window) {
    int chosen = -1;
    // It opens on the program chosen now, inside its category's submenu (the id form counts its
    // items from 1): the program is the first heard, and the arrows step from it.
    const int category = CT2840ProgramMemoryData::NumberToCategory(m_iSelectedProgram);
    // Category 2 with item 4 opens at ids 3 and 5; a program outside the categories gives 0 and 0.
    const bool known = category >= 0 && category < CT2840ProgramMemoryData::kNumCategories;
    const int within = CT2840ProgramMemoryData::NumberToCategoryIndex(m_iSelectedProgram);
    if (CreateMenu())
        chosen = m_pMenu->TrackPopupById(x, y, window, known ? category + 1 : 0, known ? within + 1 : 0);
    DestroyMenu();
    return chosen;
}

bool CT2840ProgramMemoryMenu::CreateMenu() {
    DestroyMenu();
    m_pMenu = new (std::nothrow) CEfPopupMenu;
    if (!m_pMenu || !m_pMenu->Create(0)) return false;
    const int selectedCategory = CT2840ProgramMemoryData::NumberToCategory(m_iSelectedProgram);
    int program = 0;
    for (int category = 0; category < CT2840ProgramMemoryData::kNumCategories; ++category) {
        CEfPopupMenu* submenu = new (std::nothrow) CEfPopupMenu;
        // Stored before Create is tried, so that DestroyMenu also finds a submenu whose creation
        // failed.
        m_apCategories[category] = submenu;
        if (!submenu || !submenu->Create(category + 1)) return false;
        const int count = CT2840ProgramMemoryData::GetNumItemsInCategory(category);
        // The program number isn't reset per category: if the first holds 10 programs, the second
        // starts at 10. It serves as the item's id.
        for (int item = 0; item < count; ++item, ++program) {
            submenu->InsertItemWithId(item, program, StringOf("ProgramName", program), 0);
            if (program == m_iSelectedProgram) submenu->CheckItem(item, true);
        }
        m_pMenu->InsertItem(category, StringOf("ProgramCategory", category), 0);
        m_pMenu->SetSubMenu(category, submenu);
        if (category == selectedCategory) m_pMenu->CheckItem(category, true);
    }
    return true;
}

void CT2840ProgramMemoryMenu::DestroyMenu() {
    // The main menu first: it lets go of the submenus attached to it.
    if (m_pMenu) {
        m_pMenu->Destroy();
        m_pMenu->Release();
        m_pMenu = nullptr;
    }
    // Taken by reference so that the array's own entry is cleared, which makes a second call
    // harmless.
    for (CEfPopupMenu*& submenu : m_apCategories) {
        if (!submenu) continue;
        submenu->Destroy();
        submenu->Release();
        submenu = nullptr;
    }
}
