#pragma once

// Every picture the program loads: its size, how its users divide it into frames, and which screen
// and control divides it. Frames are stacked top to bottom, each iWidth x iFrameHeight; a button
// holds two frames per state (released, pressed), so a one-state button has 2 and a two-state
// button or tab 4. A frame is at most the room its control has on its page.
struct tagPictureEntry {
    const char* pName;
    int iWidth;
    int iFrameHeight;
    int iFrames;
    const char* pUse;
};

constexpr int kPictureCount = 62;
extern const tagPictureEntry g_amPictures[kPictureCount];

// The row of a picture name, or null.
const tagPictureEntry* FindPictureEntry(const char* name);
