#pragma once

#include <cstdint>

#include "app/data/T2840ProgramMemoryData.h"

class CEfPopupMenu;
class CHfcWindow;

// The menu of every program by category that a memory's name opens: one submenu per category,
// its items the category's programs numbered on through the categories in order, the selected
// program and its category checked. Built for one use; it holds its menus only while Execute runs.
class CT2840ProgramMemoryMenu {
public:
    CT2840ProgramMemoryMenu() = default;
    virtual ~CT2840ProgramMemoryMenu();
    CT2840ProgramMemoryMenu(const CT2840ProgramMemoryMenu&) = delete;
    CT2840ProgramMemoryMenu& operator=(const CT2840ProgramMemoryMenu&) = delete;

    // The program shown checked.
    void SetSelectedItem(int program) { m_iSelectedProgram = program; }
    // Shows the menu at (x, y) in the window and answers the chosen program, or a negative value
    // when nothing was chosen.
    int Execute(int x, int y, CHfcWindow* window);

protected:
    bool CreateMenu();
    void DestroyMenu();

private:
    int32_t m_iSelectedProgram = 0;
    CEfPopupMenu* m_pMenu = nullptr;
    CEfPopupMenu* m_apCategories[CT2840ProgramMemoryData::kNumCategories] = {};
};
