#pragma once

#include <cstdint>
#include <span>

#include "app/FormFonts.h"

// The main window's form description: the window and its controls as data, in the
// order of the description. TForm1's constructor builds the window from it.
enum class ControlKind { Label, Memo, Button, RadioButton, Edit, Timer };

// The handler a control's click or tick calls, by name: the table knows nothing of the
// window class, whose member functions TForm1 itself looks up (see Unit1.cpp).
enum class FormHandler { None, Button1Click, Button2Click, Timer1Timer };

struct ControlDescription {
    ControlKind kind;
    const char* name;
    int left, top, width, height; // inside the client area, at 96 pixels per inch
    const wchar_t* text;
    FontDescription font;
    std::uint32_t colour; // 0xRRGGBB of the text
    int tabOrder;         // -1: takes no focus
    bool visible;
    bool checked;        // radio buttons
    int interval;        // timers, in milliseconds
    FormHandler handler; // click or tick
};

struct FormDescription {
    const char* name;
    int width, height; // outer size
    const wchar_t* caption;
    FontDescription font;
};

extern const FormDescription kForm1;
extern const std::span<const ControlDescription> kForm1Controls;
