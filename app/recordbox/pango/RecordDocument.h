/*
 * Couples the record's text with its layout so that each edit, whether assignment, replacement,
 * undo or redo, hands its RecordText::Change to the layout before the caller gets it back. Copying
 * is deleted because the layout holds a reference to this object's own text.
 */
#pragma once

#include <string>
#include <string_view>

#include "app/recordbox/pango/RecordLayout.h"
#include "app/recordbox/pango/RecordText.h"

// The record box's text together with its layout: every change of the text goes through
// here, so the layout always follows it.
class RecordDocument {
public:
    explicit RecordDocument(TextMeasure& measure) : layout_(text_, measure) { }
    RecordDocument(const RecordDocument&) = delete;
    RecordDocument& operator=(const RecordDocument&) = delete;

    const RecordText& Text() const { return text_; }
    RecordLayout& Layout() { return layout_; }

    RecordText::Change Assign(std::string bytes) { return Changed(text_.Assign(std::move(bytes))); }
    RecordText::Change Replace(std::size_t from, std::size_t to, std::string_view with,
                               RecordText::Edit edit = RecordText::Edit::Other)
    {
        return Changed(text_.Replace(from, to, with, edit));
    }
    RecordText::Change Undo() { return Changed(text_.Undo()); }
    RecordText::Change Redo() { return Changed(text_.Redo()); }

private:
    // The layout is updated first, so by the time a caller sees the change the layout already
    // matches the new text.
    RecordText::Change Changed(const RecordText::Change& change)
    {
        layout_.Changed(change);
        return change;
    }

    // Must stay declared before layout_: members are built in declaration order, and layout_ is
    // handed text_ in the constructor.
    RecordText text_;
    RecordLayout layout_;
};
