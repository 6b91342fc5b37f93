#include "app/recordbox/pango/RecordLayout.h"

#include <algorithm>
#include <cmath>

#include "app/recordbox/pango/RecordCharacters.h"

namespace {

constexpr std::size_t kLongestRun = 24; // bytes; records repeat runs this short
constexpr std::size_t kBlock = 1024;    // bytes of a long line measured as one
constexpr std::size_t kRememberedRuns = 1 << 16;

} // namespace

void RecordLayout::Reset(float tab)
{
    lastX_.reset();
    tab_ = tab > 0 ? tab : 1;
    runs_.clear();
    lines_.clear();
}

std::size_t RecordLayout::RunEnd(std::size_t from, std::size_t to) const
{
    const std::string& bytes = text_.Bytes();
    if (bytes[from] == '\t' || ControlName(static_cast<unsigned char>(bytes[from])))
        return from + 1; // a run of its own

    // By whole characters, so that a combining mark is drawn with the letter it belongs to.
    std::size_t p = text_.NextCharacter(from);
    while (p < to && p - from < kLongestRun) {
        const char c = bytes[p];
        if (c == ';' || c == '(' || c == ')' || c == ' ' || c == '\t' || ControlName(static_cast<unsigned char>(c)))
            break;
        p = text_.NextCharacter(p);
    }
    return std::min(p, to);
}

void RecordLayout::RunStops(std::size_t at, std::size_t length, double x, std::vector<CaretStop>& stops)
{
    const std::string_view bytes = std::string_view(text_.Bytes()).substr(at, length);
    if (bytes == "\t") { // to the next tab stop
        const double stop = (std::floor(x / tab_ + 1e-6) + 1) * tab_;
        stops.assign(1, CaretStop{1, static_cast<float>(stop - x)});
        return;
    }
    if (bytes.size() == 1 && ControlName(static_cast<unsigned char>(bytes[0]))) {
        stops.assign(1, CaretStop{1, ControlWidth()});
        return;
    }
    if (const auto found = runs_.find(bytes); found != runs_.end()) {
        stops = found->second;
        return;
    }
    if (runs_.size() >= kRememberedRuns)
        runs_.clear();
    MeasureStops(measure_, bytes, TextWithPictures(bytes), stops);
    runs_.emplace(std::string(bytes), stops);
}

RecordLayout::Runs::Runs(RecordLayout& layout, std::size_t from, std::size_t to, double x,
                         const std::vector<Block>* blocks, std::size_t block)
    : layout_(layout), from_(from), to_(to), x_(x), blocks_(blocks), block_(block),
      blockEnd_(blocks && block < blocks->size() ? from + (*blocks)[block].length : to)
{
}

bool RecordLayout::Runs::Next(Run& run)
{
    if (from_ >= to_)
        return false;
    if (blocks_ && from_ >= blockEnd_ && block_ + 1 < blocks_->size())
        blockEnd_ += (*blocks_)[++block_].length;
    const std::size_t end = layout_.RunEnd(from_, std::min(blockEnd_, to_));
    run.at = from_;
    run.length = end - from_;
    run.x = x_;
    layout_.RunStops(run.at, run.length, x_, run.stops);
    x_ = run.Right();
    from_ = end;
    return true;
}

std::vector<RecordLayout::Block> RecordLayout::Blocks(std::size_t from, std::size_t to) const
{
    std::vector<Block> blocks;
    for (std::size_t at = from; at < to;) {
        std::size_t next = to - at > kBlock + kBlock / 2 ? text_.Boundary(at + kBlock) : to;
        if (next <= at)
            next = text_.NextCharacter(at);
        blocks.push_back(Block{next - at});
        at = next;
    }
    return blocks;
}

RecordLayout::Line& RecordLayout::LongLine(std::size_t line)
{
    if (const auto found = lines_.find(line); found != lines_.end())
        return found->second;
    Line& blocks = lines_[line];
    blocks.blocks = Blocks(text_.LineStart(line), text_.LineEnd(line));
    return blocks;
}

void RecordLayout::Measure(Block& block, std::size_t at, double x)
{
    const std::string_view bytes = std::string_view(text_.Bytes()).substr(at, block.length);
    block.tabs = bytes.find('\t') != std::string_view::npos;
    double right = x;
    Runs runs(*this, at, at + block.length, x);
    for (Run run; runs.Next(run);)
        right = run.Right();
    block.width = right - x;
    block.measured = true;
    block.phase = std::fmod(x, static_cast<double>(tab_));
}

bool RecordLayout::StillMeasured(const Block& block, double x) const
{
    return block.measured && (!block.tabs || std::abs(std::fmod(x, static_cast<double>(tab_)) - block.phase) < 1e-6);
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
    // Blocks with tabs after the change may now start elsewhere from a tab stop: each is
    // measured again when it is next reached, if it does (see StillMeasured).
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
        suffix.insert(suffix.begin(), *it);
        suffixLength += it->length;
        if (suffix.front().tabs)
            suffix.front().measured = false; // it may start elsewhere now
    }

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
        lines_[line].blocks = std::move(before);
    };
    const std::size_t newEnd = text_.LineEnd(newLast);
    if (first == newLast)
        keep(first, std::move(prefix), prefixEnd, newEnd - suffixLength, suffix);
    else {
        keep(first, std::move(prefix), prefixEnd, text_.LineEnd(first), {});
        keep(newLast, {}, text_.LineStart(newLast), newEnd - suffixLength, suffix);
    }
}

template <typename Pass> RecordLayout::Runs RecordLayout::RunsAfter(std::size_t line, Pass pass)
{
    std::size_t from = text_.LineStart(line);
    const std::size_t end = text_.LineEnd(line);
    if (end - from < kLongLine)
        return Runs(*this, from, end, 0);
    std::vector<Block>& blocks = LongLine(line).blocks;
    double x = 0;
    std::size_t block = 0;
    for (; block + 1 < blocks.size(); ++block) {
        if (!StillMeasured(blocks[block], x))
            Measure(blocks[block], from, x);
        if (!pass(blocks[block], x))
            break;
        from += blocks[block].length;
        x += blocks[block].width;
    }
    return Runs(*this, from, end, x, &blocks, block);
}

RecordLayout::Runs RecordLayout::RunsFrom(std::size_t line, double left)
{
    return RunsAfter(line, [left](const Block& block, double x) { return x + block.width <= left; });
}

double RecordLayout::X(std::size_t position)
{
    // The caret's x is asked for again and again between changes.
    if (lastX_ && lastX_->first == position)
        return lastX_->second;
    const std::size_t line = text_.LineOf(position);
    Runs runs = RunsAfter(line, [&, from = text_.LineStart(line)](const Block& block, double) mutable {
        from += block.length;
        return position >= from;
    });
    double result = runs.x_;
    for (Run run; runs.Next(run) && run.at < position;) {
        result = run.x + XAt(run.stops, std::min(run.length, position - run.at));
        if (run.at + run.length >= position)
            break;
    }
    lastX_.emplace(position, result);
    return result;
}

std::size_t RecordLayout::PositionAt(std::size_t line, double x)
{
    Runs runs = RunsAfter(line, [x](const Block& block, double left) { return x >= left + block.width; });
    std::size_t result = text_.LineEnd(line);
    for (Run run; runs.Next(run);) {
        if (x >= run.Right())
            continue;
        result = run.at + std::min(StopNearest(run.stops, x - run.x), run.length);
        break;
    }
    // Inside a character's cluster (a letter and its marks), should the measure have
    // offered a stop there: whichever of its ends is nearer.
    if (const std::size_t start = text_.Boundary(result); start != result) {
        const std::size_t end = text_.NextCharacter(start);
        result = x - X(start) < X(end) - x ? start : end;
    }
    return result;
}

double RecordLayout::EstimatedWidth(std::size_t line)
{
    const std::size_t from = text_.LineStart(line), end = text_.LineEnd(line);
    if (end - from < kLongLine) {
        double right = 0;
        Runs runs(*this, from, end, 0);
        for (Run run; runs.Next(run);)
            right = run.Right();
        return right;
    }
    double measured = 0;
    std::size_t measuredBytes = 0, unmeasuredBytes = 0;
    for (const Block& block : LongLine(line).blocks)
        if (block.measured)
            measured += block.width, measuredBytes += block.length;
        else
            unmeasuredBytes += block.length;
    const double perByte = measuredBytes ? measured / static_cast<double>(measuredBytes) : tab_ / 8;
    return measured + perByte * static_cast<double>(unmeasuredBytes);
}
