#pragma once

// The keys that the record box's editor binds, whatever the toolkit calls them (the
// keypad's keys are their main keys), and the modifiers held with them.
enum class EditKey {
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Backspace,
    Delete,
    Return,
    Tab,
    Insert,
    A,
    C,
    X,
    V,
    Y,
    Z
};

namespace EditModifier {
inline constexpr int kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4;
}
