#pragma once

#include <functional>
#include <memory>

#include "app/recordbox/gtk/Composition.h"

class wxWindow;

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
