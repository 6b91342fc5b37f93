// How a long line's blocks follow the edits of the record box's text: an edit within a
// line takes back the blocks it touches, one that moves line breaks keeps the blocks of
// the lines it falls in that it did not touch.
#include <algorithm>

#include "app/recordbox/pango/RecordLayout.h"

void RecordLayout::Line::Reshaped(std::size_t block)
{
    at.resize(blocks.size() + 1);
    x.resize(blocks.size() + 1);
    atKnown = std::min(atKnown, block + 1);
    xKnown = std::min(xKnown, block + 1);
}

void RecordLayout::Changed(const RecordText::Change& change)
{
    lastX_.reset();
    if (change.whole) {
        lines_.clear();
        return;
    }
    if (change.linesChanged) {
        LinesChanged(change);
        return;
    }
    const auto found = lines_.find(change.line);
    if (found == lines_.end())
        return;
    const std::size_t start = text_.LineStart(change.line);
    if (text_.LineEnd(change.line) - start < kLongLine) {
        lines_.erase(found);
        return;
    }
    // The blocks the change touches, with those within a character's length of it: bytes
    // on either side of an edit may join into one character.
    std::vector<Block>& blocks = found->second.blocks;
    const std::size_t offset = change.at - start;
    // So is a mark put in, with the whole cluster it joins.
    const std::size_t clusterStart = text_.Boundary(change.at) - start;
    const std::size_t low = std::min(offset >= 3 ? offset - 3 : 0, clusterStart), high = offset + change.removed + 3;
    std::size_t first = blocks.size(), last = 0, begin = 0, firstBegin = 0;
    for (std::size_t i = 0; i < blocks.size() && begin <= high; begin += blocks[i].length, ++i)
        if (begin + blocks[i].length >= low) {
            if (first == blocks.size())
                first = i, firstBegin = begin;
            last = i;
        }
    if (first == blocks.size())
        return;
    std::size_t length = 0;
    for (std::size_t i = first; i <= last; ++i)
        length += blocks[i].length;
    length = length + change.inserted - change.removed;
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                 blocks.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    blocks[first] = Block{length};
    if (length > 2 * kBlock) {
        // A large insertion: cut it into blocks again.
        const std::vector<Block> pieces = Blocks(start + firstBegin, start + firstBegin + length);
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(first));
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(first), pieces.begin(), pieces.end());
    }
    // Those after it keep what is known of them (a block with tabs holds wherever it
    // starts); where they start is worked out again.
    found->second.Reshaped(first);
}

void RecordLayout::LinesChanged(const RecordText::Change& change)
{
    // Old lines [first, oldLast] became [first, newLast]; the first starts where it did.
    const std::size_t first = change.firstLine, oldLast = first + change.linesRemoved,
                      newLast = first + change.linesInserted;
    std::vector<Block> head, tail;
    std::size_t oldTailEnd = 0; // where the old last line ended, in the old text
    if (auto found = lines_.find(first); found != lines_.end())
        head = found->second.blocks;
    if (auto found = lines_.find(oldLast); found != lines_.end()) {
        tail = std::move(found->second.blocks);
        std::size_t length = 0;
        for (const Block& block : tail)
            length += block.length;
        // The old last line ended where the new last line ends, before the difference.
        oldTailEnd = text_.LineEnd(newLast) + change.removed - change.inserted;
        if (length > oldTailEnd) // never: the line was kept as blocks of its own bytes
            tail.clear();
    }

    // The lines after the change, under their new numbers.
    std::vector<std::pair<std::size_t, Line>> moved;
    for (auto it = lines_.begin(); it != lines_.end();)
        if (it->first < first)
            ++it;
        else {
            if (it->first > oldLast)
                moved.emplace_back(it->first - change.linesRemoved + change.linesInserted, std::move(it->second));
            it = lines_.erase(it);
        }
    for (auto& [line, blocks] : moved)
        lines_.emplace(line, std::move(blocks));

    // What the edit did not touch, with a character's length on either side (bytes there
    // may join into one character with the new ones, a mark with the cluster before it).
    const std::size_t low = std::min(change.at >= 3 ? change.at - 3 : 0, text_.Boundary(change.at));
    const std::size_t start = text_.LineStart(first);
    std::vector<Block> prefix;
    std::size_t prefixEnd = start;
    for (const Block& block : head) {
        if (prefixEnd + block.length > low)
            break;
        prefix.push_back(block);
        prefixEnd += block.length;
    }
    const std::size_t high = change.at + change.removed + 3; // in the old text
    std::vector<Block> suffix;
    std::size_t suffixLength = 0;
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
        if (oldTailEnd - suffixLength - it->length < high)
            break;
        suffix.push_back(*it);
        suffixLength += it->length;
    }
    std::reverse(suffix.begin(), suffix.end());

    // The first and last lines of the change keep those blocks; the rest of them is cut
    // into blocks anew (and measured when asked for). Lines between are measured as
    // they are asked for, as any other.
    const auto keep = [&](std::size_t line, std::vector<Block> before, std::size_t from, std::size_t to,
                          const std::vector<Block>& after) {
        if (text_.LineEnd(line) - text_.LineStart(line) < kLongLine)
            return;
        std::vector<Block> middle = Blocks(from, to);
        before.insert(before.end(), middle.begin(), middle.end());
        before.insert(before.end(), after.begin(), after.end());
        Line& kept = lines_[line] = Line{};
        kept.blocks = std::move(before);
        kept.Reshaped(0);
    };
    const std::size_t newEnd = text_.LineEnd(newLast);
    if (first == newLast)
        keep(first, std::move(prefix), prefixEnd, newEnd - suffixLength, suffix);
    else {
        keep(first, std::move(prefix), prefixEnd, text_.LineEnd(first), {});
        keep(newLast, {}, text_.LineStart(newLast), newEnd - suffixLength, suffix);
    }
}
