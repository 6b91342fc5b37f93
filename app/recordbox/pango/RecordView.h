#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/recordbox/pango/RecordText.h"

// What changes in the record box, as its editor tells the window that shows it, and the
// window tells whoever follows the box for a screen reader (the accessible object's link
// on GTK). Positions are bytes of the record.
class RecordChanges {
public:
    virtual ~RecordChanges() = default;

    // Bytes [at, at + removed) are about to be replaced (screen readers are told first).
    virtual void TextReplacing(std::size_t at, std::size_t removed) = 0;
    // The text changed, and the caret went after the new bytes.
    virtual void TextReplaced(const RecordText::Change& change) = 0;
    // The caret or the selection moved.
    virtual void SelectionMoved() = 0;
};

// What the record box's editor asks of the window that shows it: to show what changed,
// the page it shows, and the desktop's clipboard and focus. The window draws, scrolls and
// tells screen readers; the editor decides what keys, clicks and drops do to the text.
class RecordView : public RecordChanges {
public:
    // Typing over was switched on or off.
    virtual void OverwriteSwitched() = 0;

    // How many lines a page is; the view goes a page up (-1) or down (1).
    virtual std::size_t PageLines() const = 0;
    virtual void ScrollPage(int direction) = 0;

    virtual void WriteClipboard(const std::string& bytes) = 0;
    virtual std::optional<std::string> ReadClipboard() = 0;
    // Tab: the focus goes on to the next control (or back).
    virtual void FocusNext(bool backward) = 0;
};
