#pragma once

// What window-controls and its hook in the other program share: the message that asks
// a control to be measured, and the memory the answer is written to.
inline constexpr const wchar_t* kMeasureMessage = L"window-controls: measure";
inline constexpr const wchar_t* kMeasureMapping = L"Local\\window-controls-measurement";

struct Measurement {
    int valid;
    int fontHeight;    // the font's character height (em), in pixels
    int width, height; // the control's text in its font
    wchar_t face[64];
};
