#pragma once

// What the data, sound and MIDI code tell and ask the user, shown by the program's windows: a
// caught error's message box, a file operation's questions and a long data operation's progress
// window. The program installs them at its start, a test when it looks at what they show.
void T2840InstallUserPrompts();
