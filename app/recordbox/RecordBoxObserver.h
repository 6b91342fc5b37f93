#pragma once

#include <cstddef>

// Told by the drawn record box what changes in it, for assistive technology (the box's
// accessible object on GTK). Each call is cheap for the box; what the observer does with
// it is its own affair. Positions are bytes of the record.
class RecordBoxObserver {
public:
    virtual ~RecordBoxObserver() = default;

    // Bytes [at, at + removed) are about to be replaced (the text is still the old one).
    virtual void TextReplacing(std::size_t at, std::size_t removed) = 0;
    // They have been replaced by `inserted` bytes.
    virtual void TextReplaced(std::size_t at, std::size_t removed, std::size_t inserted) = 0;
    // The caret or the selection may have moved.
    virtual void CaretMoved() = 0;
    // The box is going away; no call follows.
    virtual void BoxDestroyed() = 0;
};
