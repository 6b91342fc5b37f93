#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/colour.h>

// The text an input method is composing (にほんご before it becomes 日本語, or "u3042"
// before it becomes あ): shown by the box at its caret, never part of the record until
// the input method commits it, which then comes to the box as typed characters.
struct Composition {
    // A part of the text as the input method marks it: underlined, or (the part being
    // converted) in colours of its own. An invalid colour is the box's own.
    struct Span {
        std::size_t from = 0, to = 0; // bytes of `text`
        int underlines = 0;           // none, one or two lines under it
        bool errorUnderline = false;  // the line in red, as a spelling mark
        wxColour foreground, background;
    };

    std::string text;      // UTF-8
    std::size_t caret = 0; // the composition's own caret: a byte offset into `text`
    std::vector<Span> spans;
};
