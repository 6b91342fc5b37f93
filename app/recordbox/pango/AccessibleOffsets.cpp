/*
 * Maps between the box's byte offsets and a screen reader's character offsets through a
 * CharacterIndex, and reports edits, caret and selection in characters. Replacing and Replaced are
 * meant to be called as a pair around each edit. Replacing records the old byte span and its
 * characters, and Replaced uses that record to update the index for the change. If Replaced finds
 * no record, it clears the index.
 */
#include "app/recordbox/pango/AccessibleOffsets.h"

#include <algorithm>

#include "app/recordbox/pango/RecordCharacters.h"

std::size_t AccessibleOffsets::ByteAt(std::string_view bytes, long long character)
{
    // Negative characters clamp to zero, the first character.
    return index_.ByteAt(bytes, static_cast<std::size_t>(std::max(0LL, character)));
}

std::pair<std::size_t, std::size_t> AccessibleOffsets::Range(std::string_view bytes, long long start, long long end)
{
    const std::size_t from = ByteAt(bytes, start);
    const std::size_t to = end < 0 ? bytes.size() : ByteAt(bytes, end);
    // An end before the start gives an empty range at the start.
    return {from, std::max(from, to)};
}

std::string AccessibleOffsets::TextOf(std::string_view bytes, std::size_t from, std::size_t to)
{
    return TextWithPictures(bytes.substr(from, to - from));
}

std::optional<AccessibleOffsets::Span> AccessibleOffsets::Replacing(std::string_view bytes, std::size_t at,
                                                                    std::size_t removed)
{
    // The reset comes before the reading check, so an edit made while no reader listens leaves
    // nothing pending and Replaced clears the index.
    pending_.reset();
    if (!reading_)
        return std::nullopt;
    Pending span;
    span.from = CharacterIndex::SpanStart(bytes, at);
    span.oldEnd = CharacterIndex::SpanEnd(bytes, at + removed);
    span.characters.start = index_.CharacterAt(bytes, span.from);
    span.characters.count = index_.CharacterAt(bytes, span.oldEnd) - span.characters.start;
    pending_ = span;
    // The pending span is kept even when nothing is removed, so a pure insertion still updates the
    // index in Replaced.
    if (span.characters.count == 0)
        return std::nullopt;
    return span.characters;
}

std::optional<AccessibleOffsets::Span> AccessibleOffsets::Replaced(std::string_view bytes, std::size_t at,
                                                                   std::size_t inserted)
{
    if (!pending_) { // counted nothing before: what it knew may be wrong now
        index_.Clear();
        return std::nullopt;
    }
    const Pending span = *pending_;
    pending_.reset();
    const std::size_t newEnd = CharacterIndex::SpanEnd(bytes, at + inserted);
    const std::size_t count = index_.Replaced(bytes, span.from, span.oldEnd, newEnd, span.characters.count);
    if (count == 0)
        return std::nullopt;
    return Span{span.characters.start, count};
}

bool AccessibleOffsets::SelectionIs(std::size_t start, std::size_t end)
{
    // A change is told only when either selection is non-empty and they differ. For example, (3,5)
    // to (3,3) is told, but (3,3) to (5,5) is left to CaretIs.
    const bool changed =
        (start != end || selectionStart_ != selectionEnd_) && (start != selectionStart_ || end != selectionEnd_);
    selectionStart_ = start;
    selectionEnd_ = end;
    return changed;
}

std::optional<std::size_t> AccessibleOffsets::CaretIs(std::string_view bytes, std::size_t byte)
{
    if (!reading_)
        return std::nullopt;
    const std::size_t caret = CharacterAt(bytes, byte);
    // caret_ starts at the largest size_t, so the first call always reports.
    if (caret == caret_)
        return std::nullopt;
    caret_ = caret;
    return caret;
}
