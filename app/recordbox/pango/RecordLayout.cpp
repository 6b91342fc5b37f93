/*
 * Places a record's text along x for the caret and for hit testing. Lines are cut into short runs
 * (RunEnd), and each run is measured into caret stops that two generations of memory keep by their
 * bytes. Lines of kLongLine bytes or more are also cut into blocks of about kBlock bytes; each
 * block's advance is estimated from widths_ or measured, and block starts and x positions are
 * filled lazily in at and x up to atKnown and xKnown. X and PositionAt map byte positions to x and
 * back, and lastX_ keeps the last X answer until a measurement or Reset clears it.
 */
#include "app/recordbox/pango/RecordLayout.h"

#include <algorithm>
#include <cmath>

#include "app/recordbox/pango/RecordCharacters.h"

namespace {

// A run may still pass this by part of its last character: with 3-byte characters from 0, p steps
// 3, 6, … 24 and stops at 24, but a 4-byte character at 22 makes the run 26 bytes.
constexpr std::size_t kLongestRun = 24;          // bytes; records repeat runs this short
// Together the two memories hold at most twice this many runs.
constexpr std::size_t kRememberedRuns = 1 << 16; // in each of the two memories

} // namespace

// Every cached measure depends on the tab width and the text measure, so all of it is dropped
// here; tab_ is set before widths_.Reset, which is given it.
void RecordLayout::Reset(float tab)
{
    lastX_.reset();
    tab_ = tab > 0 ? tab : 1;
    widths_.Reset(tab_, ControlWidth());
    recent_.clear();
    older_.clear();
    lines_.clear();
}

// Needs from < to, since bytes[from] is read. A stop byte ends the run before it and begins the
// next one: "ab;cd" from 0 gives "ab", then ";cd", because the byte at from itself is never
// tested. The result is clamped to `to`, because NextCharacter may step past it.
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

// A tab's width depends on the x it starts at, so tabs are never remembered; a control character
// takes the fixed width of its frame. Any other run is found in recent_, then in older_, or else
// measured on its pictured text.
void RecordLayout::RunStops(std::size_t at, std::size_t length, double x, std::vector<CaretStop>& stops)
{
    const std::string_view bytes = std::string_view(text_.Bytes()).substr(at, length);
    if (bytes == "\t") { // to the next tab stop
        stops.assign(1, CaretStop{1, static_cast<float>(NextTabStop(x, tab_) - x)});
        return;
    }
    if (bytes.size() == 1 && ControlName(static_cast<unsigned char>(bytes[0]))) {
        stops.assign(1, CaretStop{1, ControlWidth()});
        return;
    }
    if (const auto found = recent_.find(bytes); found != recent_.end()) {
        stops = found->second;
        return;
    }
    if (const auto found = older_.find(bytes); found != older_.end()) {
        stops = found->second; // copied before the memories may turn over
        Remember(bytes, stops);
        return;
    }
    MeasureStops(measure_, bytes, TextWithPictures(bytes), stops);
    Remember(bytes, stops);
}

void RecordLayout::Remember(std::string_view bytes, const std::vector<CaretStop>& stops)
{
    // When recent_ is full it replaces older_ wholesale, so the runs in older_ are dropped, and a
    // run unused for a whole generation is measured again.
    if (recent_.size() >= kRememberedRuns) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    recent_.emplace(std::string(bytes), stops);
}

// lineStart_ is the line's first byte, found by taking the block's offset from `from`, so
// at[block] must already be filled (BlockAt) before this is built. Without a line, the whole range
// counts as one block ending at `to`.
RecordLayout::Runs::Runs(RecordLayout& layout, std::size_t from, std::size_t to, double x, Line* line,
                         std::size_t block)
    : layout_(layout), from_(from), to_(to), x_(x), line_(line), lineStart_(line ? from - line->at[block] : from),
      block_(block), blockEnd_(line ? from + line->blocks[block].length : to)
{
}

bool RecordLayout::Runs::Next(Run& run)
{
    if (from_ >= to_)
        return false;
    // Runs never cross a block's end, since RunEnd is bounded by blockEnd_ below. The next block
    // therefore begins at its placed x, not at the x the walk reached.
    if (line_ && from_ >= blockEnd_ && block_ + 1 < line_->blocks.size()) {
        // The block walked is measured now (its runs are remembered), and the next one
        // starts where the layout puts it.
        layout_.Measure(*line_, lineStart_, block_);
        ++block_;
        x_ = layout_.BlockX(*line_, lineStart_, block_);
        blockEnd_ += line_->blocks[block_].length;
    }
    const std::size_t end = layout_.RunEnd(from_, std::min(blockEnd_, to_));
    run.at = from_;
    run.length = end - from_;
    run.x = x_;
    layout_.RunStops(run.at, run.length, x_, run.stops);
    x_ = run.Right();
    from_ = end;
    return true;
}

// Cuts at a character boundary about every kBlock bytes, but once no more than 1.5 kBlock bytes
// remain, they form the last block. With 2 kBlock left, the cut falls near kBlock and about kBlock
// remains; with 1.4 kBlock left, there is one block.
std::vector<RecordLayout::Block> RecordLayout::Blocks(std::size_t from, std::size_t to) const
{
    std::vector<Block> blocks;
    for (std::size_t at = from; at < to;) {
        std::size_t next = to - at > kBlock + kBlock / 2 ? text_.Boundary(at + kBlock) : to;
        // When a cluster is longer than kBlock, Boundary can fall back to `at`; stepping a whole
        // character keeps the loop moving.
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
    Line& made = lines_[line];
    made.blocks = Blocks(text_.LineStart(line), text_.LineEnd(line));
    made.Reshaped(0);
    return made;
}

// Prefix sums of the block lengths, filled only as far as asked: lengths 10, 12 and 9 give at 0,
// 10, 22 and 31, the last being the line's end. at[0] is taken as already set.
std::size_t RecordLayout::BlockAt(Line& line, std::size_t block)
{
    for (; line.atKnown <= block; ++line.atKnown)
        line.at[line.atKnown] = line.at[line.atKnown - 1] + line.blocks[line.atKnown - 1].length;
    return line.at[block];
}

// Each unplaced block is placed after the one before it, using that block's advance (estimated
// first if nothing is known); with tabs, End puts what follows from the tab stop reached from x.
double RecordLayout::BlockX(Line& line, std::size_t start, std::size_t block)
{
    for (; line.xKnown <= block; ++line.xKnown) {
        const std::size_t before = line.xKnown - 1;
        Estimate(line, start, before);
        line.x[line.xKnown] = line.blocks[before].advance.End(line.x[before], tab_);
    }
    return line.x[block];
}

// The last block starting at or before offset. With at 0, 10 and 22, offset 10 lands in block 1,
// and the line's end lands in the last block.
std::size_t RecordLayout::BlockOfByte(Line& line, std::size_t offset)
{
    const std::size_t last = line.blocks.size() - 1;
    BlockAt(line, last + 1);
    const auto after =
        std::upper_bound(line.at.begin(), line.at.begin() + static_cast<std::ptrdiff_t>(last + 1), offset);
    return static_cast<std::size_t>(after - line.at.begin()) - 1;
}

std::size_t RecordLayout::BlockOfX(Line& line, std::size_t start, double x)
{
    const std::size_t last = line.blocks.size() - 1;
    // Where the blocks are placed already: the last that starts at or before x.
    const auto known = line.x.begin() + static_cast<std::ptrdiff_t>(line.xKnown);
    // Before x[1], upper_bound returns the first element searched, so block 0 is the answer.
    if (line.xKnown > 1 && x < line.x[line.xKnown - 1]) {
        const auto after = std::upper_bound(line.x.begin() + 1, known, x);
        return static_cast<std::size_t>(after - line.x.begin()) - 1;
    }
    // Further on: the blocks passed are estimated, those near x measured.
    std::size_t block = std::min(line.xKnown - 1, last);
    for (; block < last; ++block) {
        // Only blocks starting less than kSteady before x are measured; those further back keep
        // their estimates. If x lies past every block, the last block is returned.
        if (x - BlockX(line, start, block) < kSteady)
            Measure(line, start, block);
        if (BlockX(line, start, block + 1) > x)
            break;
    }
    return block;
}

// Only a block with nothing known is estimated, so a measured advance is never replaced by an
// estimate.
void RecordLayout::Estimate(Line& line, std::size_t start, std::size_t block)
{
    Block& b = line.blocks[block];
    if (b.known != Known::Nothing)
        return;
    b.advance = widths_.Estimate(std::string_view(text_.Bytes()).substr(start + BlockAt(line, block), b.length));
    b.known = Known::Estimated;
    line.Moved(block);
}

// For "ab\tcd", before is the width of "ab" and after the width of "cd" from the first stop, so
// End can place the block at any x. A block without tabs is just its width.
void RecordLayout::Measure(Line& line, std::size_t start, std::size_t block)
{
    Block& b = line.blocks[block];
    if (b.known == Known::Measured)
        return;
    // Walked from x 0; a tab's stop from there says where the rest lies from any stop.
    const std::size_t from = start + BlockAt(line, block);
    double x = 0, before = 0, firstStop = 0;
    bool tabs = false;
    Runs runs(*this, from, from + b.length, 0);
    for (Run run; runs.Next(run);) {
        if (!tabs && run.length == 1 && text_.Bytes()[run.at] == '\t')
            tabs = true, before = run.x, firstStop = run.Right();
        x = run.Right();
    }
    b.advance = tabs ? LineAdvance{before, x - firstStop, true} : LineAdvance{x, 0, false};
    b.known = Known::Measured;
    line.Moved(block);
    lastX_.reset(); // what follows it may lie elsewhere now
}

// Measures the block, then blocks before it, until their measured advances (before plus after,
// leaving out each tab's own jump) add up to kSteady or block 0 is reached.
void RecordLayout::Steady(Line& line, std::size_t start, std::size_t block)
{
    Measure(line, start, block);
    double reach = 0;
    for (std::size_t before = block; before-- > 0 && reach < kSteady;) {
        Measure(line, start, before);
        reach += line.blocks[before].advance.before + line.blocks[before].advance.after;
    }
}

// A short line is walked from its start at x 0. A long one is walked from the block holding
// `left`, measured first, at its placed x, so the caller never walks the blocks before it.
RecordLayout::Runs RecordLayout::RunsFrom(std::size_t line, double left)
{
    const std::size_t start = text_.LineStart(line), end = text_.LineEnd(line);
    if (end - start < kLongLine)
        return Runs(*this, start, end, 0);
    Line& blocks = LongLine(line);
    const std::size_t block = BlockOfX(blocks, start, left);
    Measure(blocks, start, block);
    return Runs(*this, start + BlockAt(blocks, block), end, BlockX(blocks, start, block), &blocks, block);
}

double RecordLayout::X(std::size_t position)
{
    // The caret's x is asked for again and again between changes.
    if (lastX_ && lastX_->first == position)
        return lastX_->second;
    // A long line is walked only from the block holding the position, after Steady has measured
    // the blocks leading up to it.
    const std::size_t line = text_.LineOf(position), start = text_.LineStart(line), end = text_.LineEnd(line);
    Line* blocks = nullptr;
    std::size_t block = 0, from = start;
    double x = 0;
    if (end - start >= kLongLine) {
        blocks = &LongLine(line);
        block = BlockOfByte(*blocks, position - start);
        Steady(*blocks, start, block);
        from = start + BlockAt(*blocks, block);
        x = BlockX(*blocks, start, block);
    }
    Runs runs(*this, from, end, x, blocks, block);
    double result = runs.x_;
    // Runs "ab" and ";c" with position 3: the first run gives its full right edge, the second the
    // x after one byte, and the loop stops there. A position at `from` keeps the walk's starting
    // x.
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
    Runs runs = RunsFrom(line, x);
    // An x past every run maps to the line's end.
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
    // As far as the blocks are placed, then each block known where it is known, and the
    // rest at the width per byte of those known.
    Line& blocks = LongLine(line);
    double known = 0;
    std::size_t knownBytes = 0;
    for (const Block& block : blocks.blocks)
        if (block.known != Known::Nothing && !block.advance.tabs)
            known += block.advance.before, knownBytes += block.length;
    // Blocks with tabs are left out of the average, since their advance is no plain width. With
    // nothing measured or estimated, an eighth of a tab per byte is used.
    const double perByte = knownBytes ? known / static_cast<double>(knownBytes) : tab_ / 8;
    // Starts at the last placed block, whose x is known, and adds each block after it.
    double x = blocks.x[blocks.xKnown - 1];
    for (std::size_t i = blocks.xKnown - 1; i < blocks.blocks.size(); ++i) {
        const Block& block = blocks.blocks[i];
        x = block.known != Known::Nothing ? block.advance.End(x, tab_)
                                          : x + perByte * static_cast<double>(block.length);
    }
    return x;
}
