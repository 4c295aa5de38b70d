#pragma once

// The words drawn on the buttons' pictures, by picture: the picture generator draws them and the
// program names the buttons by them, so a button is called what it shows. Each is written as it is
// read; the tool bar's and the tabs' pictures show it in capitals.
struct tagT2840ButtonLabel {
    const char* pszBitmap;
    const char* pszLabel;
};

extern const tagT2840ButtonLabel g_amT2840ButtonLabels[];
extern const int g_iT2840ButtonLabelCount;

// The label drawn on the picture of the name; null for a picture that shows none.
const char* T2840FindButtonLabel(const char* bitmap);
