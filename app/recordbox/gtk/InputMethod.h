#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/colour.h>

class wxWindow;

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

// The box's input method: the context that the toolkit gives the box's window, asked to
// let the box show the composition in its text rather than in a window of its own.
//
// While there is a composition, every key goes to the input method before the box's own
// key handling (Backspace, the arrows and Return edit the composition, not the record),
// as in the toolkit's own text boxes; key releases always go to it too, which its hex
// entry (Ctrl+Shift+U) needs. A click in the box or the box losing the focus ends the
// composition (the input method is reset; GTK's own then drops it), and so does
// destroying the box, where nothing the input method still commits reaches the box.
class InputMethod {
public:
    // `changed` is called whenever the composition changes (begins, ends, is edited).
    InputMethod(wxWindow& box, std::function<void()> changed);
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    const Composition& Current() const;
    bool Composing() const { return !Current().text.empty(); }

    struct Context;

private:
    std::unique_ptr<Context> context_;
};
