#pragma once

class CHfcWindow;

// Gives the window the program's icon, in the sizes the resources hold, for its title bar, the
// task bar and the window switcher. A size whose picture is missing is left out.
void T2840SetWindowIcon(CHfcWindow* window);
