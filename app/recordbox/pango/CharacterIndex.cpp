#include "app/recordbox/pango/CharacterIndex.h"

#include <algorithm>

#include "app/recordbox/pango/RecordCharacters.h"
#include "app/recordbox/pango/RecordText.h"

namespace {

bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

template <typename More>
CharacterIndex::Mark CharacterIndex::CountFrom(std::string_view bytes, std::size_t index, More more)
{
    // Never past the next mark: the callers start from the last mark before their goal.
    Mark at = marks_[index];
    const bool last = index + 1 == marks_.size();
    const std::size_t nextMark = last ? 0 : marks_[index + 1].byte;
    std::size_t marked = at.byte;
    std::vector<Mark> fresh;
    while (at.byte < bytes.size() && more(at)) {
        at.byte += CharacterLength(bytes, at.byte);
        ++at.character;
        if (at.byte - marked >= kStep && (last || nextMark - at.byte >= kStep)) {
            fresh.push_back(at);
            marked = at.byte;
        }
    }
    marks_.insert(marks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, fresh.begin(), fresh.end());
    return at;
}

std::size_t CharacterIndex::CharacterAt(std::string_view bytes, std::size_t byte)
{
    byte = std::min(byte, bytes.size());
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), byte,
                                        [](std::size_t b, const Mark& mark) { return b < mark.byte; });
    const std::size_t index = static_cast<std::size_t>(after - marks_.begin()) - 1;
    return CountFrom(bytes, index, [byte](const Mark& at) { return at.byte < byte; }).character;
}

std::size_t CharacterIndex::ByteAt(std::string_view bytes, std::size_t character)
{
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), character,
                                        [](std::size_t c, const Mark& mark) { return c < mark.character; });
    const std::size_t index = static_cast<std::size_t>(after - marks_.begin()) - 1;
    return CountFrom(bytes, index, [character](const Mark& at) { return at.character < character; }).byte;
}

std::size_t CharacterIndex::SpanStart(std::string_view bytes, std::size_t at)
{
    // Only a lead byte whose sequence is still short of its length before `at` can take
    // bytes put in at `at` into its character; it lies at most three bytes back, and every
    // byte between it and `at` is a continuation byte. Otherwise the characters before
    // `at` stay as they are.
    at = std::min(at, bytes.size());
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at - back]);
        if (IsContinuation(static_cast<char>(byte)))
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return byte >= 0xC2 && byte <= 0xF4 && back < length ? at - back : at;
    }
    return at;
}

std::size_t CharacterIndex::SpanEnd(std::string_view bytes, std::size_t end)
{
    end = std::min(end, bytes.size());
    for (std::size_t ahead = 0; ahead < 3 && end + ahead < bytes.size(); ++ahead)
        if (!IsContinuation(bytes[end + ahead]))
            return end + ahead;
    return std::min(end + 3, bytes.size());
}

std::size_t CharacterIndex::Replaced(std::string_view bytes, std::size_t from, std::size_t oldEnd, std::size_t newEnd,
                                     std::size_t oldCharacters)
{
    // What was known inside the old span is gone; what lay after it moves once the new
    // span is counted.
    const auto byByte = [](const Mark& mark, std::size_t b) { return mark.byte < b; };
    const auto first = std::upper_bound(marks_.begin(), marks_.end(), from,
                                        [](std::size_t b, const Mark& mark) { return b < mark.byte; });
    const auto rest = std::lower_bound(first, marks_.end(), oldEnd, byByte);
    const std::size_t kept = static_cast<std::size_t>(first - marks_.begin());
    const bool knewMore = rest != marks_.end();
    marks_.erase(first, rest);

    if (!knewMore) {
        // Nothing was counted past the edit: the new span is counted when asked.
        return CharacterAt(bytes, newEnd) - CharacterAt(bytes, from);
    }
    // Count the new span with the marks after it out of the way, then move them.
    std::vector<Mark> after(marks_.begin() + static_cast<std::ptrdiff_t>(kept), marks_.end());
    marks_.resize(kept);
    const std::size_t start = CharacterAt(bytes, from);
    const std::size_t newCharacters = CharacterAt(bytes, newEnd) - start;
    // The count may have left a mark at newEnd itself, which the first moved mark repeats;
    // and the first mark, at the start, stays whatever lands there (an edit at the start
    // that leaves no bytes there moves the next mark onto it).
    for (Mark mark : after) {
        mark.byte = mark.byte - oldEnd + newEnd;
        mark.character = mark.character - oldCharacters + newCharacters;
        while (marks_.size() > 1 && marks_.back().byte >= mark.byte)
            marks_.pop_back();
        if (mark.byte > marks_.back().byte)
            marks_.push_back(mark);
    }
    return newCharacters;
}
