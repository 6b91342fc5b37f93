/*
 * Places the record's characters along a line for drawing, caret placement and hit testing. A line
 * is cut into short runs, whose characters' right edges are measured once from their shown text
 * and cached by their bytes; Walk steps through runs left to right. A line of kLongLine bytes or
 * more is also cut into blocks of about kBlock bytes, measured lazily, so Skip can pass whole
 * blocks before WalkOn walks runs from where it stopped. Changed drops what an edit makes wrong:
 * the cached x, the block lists of moved lines, and the widths the edit or later tabs change.
 */
#include "app/recordbox/RecordLayout.h"

#include <algorithm>
#include <cmath>

#include "app/recordbox/RecordCharacters.h"

namespace {

constexpr std::size_t kLongestRun = 24; // bytes; records repeat runs this short
constexpr std::size_t kBlock = 1024;    // bytes of a long line measured as one
// The run cache is emptied whole when it reaches this many runs, so an edge vector's reference
// lasts only until the next RunEdges call.
constexpr std::size_t kRememberedRuns = 1 << 16;

// A run's width: its last character's right edge.
double Width(const std::vector<float>& edges)
{
    return edges.empty() ? 0.0 : edges.back();
}

std::size_t CountCharacters(std::string_view bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes.size(); i += CharacterLength(bytes, i))
        ++count;
    return count;
}

} // namespace

// Each input character gives exactly one shown character: a tab becomes a space, a control its
// picture, a stray byte U+FFFD.
std::string ShownText(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharacterLength(bytes, i);
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (length > 1)
            shown.append(bytes.substr(i, length));
        else if (c == '\t')
            shown += ' ';
        else if (c < 0x20 || c == 0x7F) { // U+2400 to U+241F, U+2421: the control's picture
            const unsigned picture = c == 0x7F ? 0x2421 : 0x2400 + c;
            shown += static_cast<char>(0xE0 | (picture >> 12));
            shown += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
            shown += static_cast<char>(0x80 | (picture & 0x3F));
        } else if (c >= 0x80)
            shown += "\xEF\xBF\xBD"; // U+FFFD
        else
            shown += static_cast<char>(c);
        i += length;
    }
    return shown;
}

void RecordLayout::Reset(float tab)
{
    lastX_.reset();
    // RunEdges divides by the tab width, so zero or less becomes 1.
    tab_ = tab > 0 ? tab : 1;
    runs_.clear();
    lines_.clear();
}

std::size_t RecordLayout::RunEnd(std::size_t from, std::size_t to) const
{
    const std::string& bytes = text_.Bytes();
    // A tab, whose width depends on x, and a named control each make a one-byte run; every other
    // run's edges depend only on its bytes, which lets the cache ignore x.
    if (bytes[from] == '\t' || ControlName(static_cast<unsigned char>(bytes[from])))
        return from + 1; // a run of its own

    // By whole characters, so that a combining mark is drawn with the letter it belongs to.
    std::size_t p = text_.NextCharacter(from);
    // A delimiter, blank or control ends the run and starts the next one; otherwise the run ends
    // once kLongestRun bytes or more are taken, so its last character can carry it a few bytes
    // past 24. min keeps it from passing to.
    while (p < to && p - from < kLongestRun) {
        const char c = bytes[p];
        if (c == ';' || c == '(' || c == ')' || c == ' ' || c == '\t' || ControlName(static_cast<unsigned char>(c)))
            break;
        p = text_.NextCharacter(p);
    }
    return std::min(p, to);
}

const std::vector<float>& RecordLayout::RunEdges(std::size_t at, std::size_t length, double x)
{
    const std::string_view bytes = std::string_view(text_.Bytes()).substr(at, length);
    if (bytes == "\t") { // to the next tab stop
        // With tab 32 and x 40 the stop is 64 and the tab is 24 wide; at x 64 the stop is 96, a
        // full tab. The 1e-6 lets an x that summed floats leave a hair under a stop count as at
        // it.
        const double stop = (std::floor(x / tab_ + 1e-6) + 1) * tab_;
        tabEdges_.assign(1, static_cast<float>(stop - x));
        return tabEdges_;
    }
    if (bytes.size() == 1 && ControlName(static_cast<unsigned char>(bytes[0]))) {
        tabEdges_.assign(1, ControlWidth());
        return tabEdges_;
    }
    if (const auto found = runs_.find(bytes); found != runs_.end())
        return found->second;
    if (runs_.size() >= kRememberedRuns)
        runs_.clear();
    std::vector<float> edges;
    measure_.RightEdges(ShownText(bytes), edges);
    // One edge for each of the run's characters, whatever the measure made of them.
    const std::size_t characters = CountCharacters(bytes);
    // Missing edges repeat the run's width, giving those characters no width; extra edges are
    // dropped.
    edges.resize(characters, static_cast<float>(Width(edges)));
    return runs_.emplace(std::string(bytes), std::move(edges)).first->second;
}

double RecordLayout::Walk(std::size_t from, std::size_t to, double x, const RunWalker& visit)
{
    // If visit refuses a run, the x returned is that run's left edge; otherwise it is the right
    // edge of the last run.
    for (std::size_t p = from; p < to;) {
        const std::size_t end = RunEnd(p, to);
        const std::vector<float>& edges = RunEdges(p, end - p, x);
        if (!visit(p, end - p, x, edges))
            return x;
        x += Width(edges);
        p = end;
    }
    return x;
}

std::vector<RecordLayout::Block> RecordLayout::Blocks(std::size_t from, std::size_t to) const
{
    std::vector<Block> blocks;
    for (std::size_t at = from; at < to;) {
        // A cut is made only while more than 1.5 kBlock bytes remain, so 2500 bytes make about
        // 1024 and 1476; a boundary at or before at would stall the loop, so one character is
        // taken instead.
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
    // Only tabs make the width depend on x, and the tabs flag lets Changed mark the block for
    // measuring again.
    block.width = Walk(at, at + block.length, x, [](auto...) { return true; }) - x;
    block.measured = true;
}

void RecordLayout::Changed(const RecordText::Change& change)
{
    lastX_.reset();
    if (change.linesChanged) {
        lines_.clear(); // line numbers moved: long lines are measured again as needed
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
    // Three bytes on either side of the edit, reaching back to its cluster's start. Blocks 1024,
    // 1024, 1024 with 10 bytes put in at offset 1025 and no mark before them give low 1022 and
    // high 1028, so blocks 0 and 1 merge into 2058 bytes, over 2 kBlock, and are cut again.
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
    // Tabs after the change now start elsewhere.
    for (Block& block : blocks)
        if (block.tabs)
            block.measured = false;
}

RecordLayout::Cursor RecordLayout::Skip(std::size_t line, const std::function<bool(const Block&, double)>& pass)
{
    // A line under kLongLine bytes keeps block kShortLine, which makes WalkOn walk it whole from x
    // 0.
    Cursor cursor{text_.LineStart(line), 0, kShortLine};
    if (text_.LineEnd(line) - cursor.from < kLongLine)
        return cursor;
    std::vector<Block>& blocks = LongLine(line).blocks;
    // The last block is never passed, so a walk always has it left; each block passed is measured
    // at the x where it starts, which its tabs need.
    for (cursor.block = 0; cursor.block + 1 < blocks.size(); ++cursor.block) {
        Block& block = blocks[cursor.block];
        if (!block.measured)
            Measure(block, cursor.from, cursor.x);
        if (!pass(block, cursor.x))
            break;
        cursor.from += block.length;
        cursor.x += block.width;
    }
    return cursor;
}

void RecordLayout::WalkOn(std::size_t line, Cursor cursor, const RunWalker& visit)
{
    const std::size_t end = text_.LineEnd(line);
    if (cursor.block == kShortLine) {
        Walk(cursor.from, end, cursor.x, visit);
        return;
    }
    // Block by block: runs never cross a block's edge, so the runs are the same
    // whichever block a walk starts from.
    const std::vector<Block>& blocks = lines_.at(line).blocks;
    // The cursor must come from Skip on this line with no change since, which built its entry in
    // lines_.
    for (std::size_t i = cursor.block; i < blocks.size(); ++i) {
        const std::size_t to = cursor.from + blocks[i].length;
        bool stopped = false;
        cursor.x = Walk(cursor.from, to, cursor.x, [&](std::size_t at, std::size_t length, double x, const std::vector<float>& edges) {
            stopped = !visit(at, length, x, edges);
            return !stopped;
        });
        if (stopped)
            return;
        cursor.from = to;
    }
}

double RecordLayout::X(std::size_t position)
{
    // The caret's x is asked for again and again between changes.
    if (lastX_ && lastX_->first == position)
        return lastX_->second;
    const std::size_t line = text_.LineOf(position);
    // Passes every block ending at or before position, so a position on a block's edge is found in
    // the next block.
    Cursor cursor = Skip(line, [&, from = text_.LineStart(line)](const Block& block, double) mutable {
        from += block.length;
        return position >= from;
    });
    double result = cursor.x;
    // Run "abc" at bytes 100 to 103, starting at x 40 with edges 7, 14, 21: position 102 counts
    // two characters before it and gives 54, and the walk stops there.
    WalkOn(line, cursor, [&](std::size_t at, std::size_t length, double left, const std::vector<float>& edges) {
        if (at >= position)
            return false;
        const std::string_view before = std::string_view(text_.Bytes()).substr(at, std::min(length, position - at));
        const std::size_t inside = CountCharacters(before);
        result = left + (inside ? edges[inside - 1] : 0.0f);
        return at + length < position;
    });
    lastX_.emplace(position, result);
    return result;
}

std::size_t RecordLayout::PositionAt(std::size_t line, double x)
{
    const Cursor cursor = Skip(line, [x](const Block& block, double left) { return x >= left + block.width; });
    std::size_t result = text_.LineEnd(line);
    const std::string& bytes = text_.Bytes();
    WalkOn(line, cursor, [&](std::size_t at, std::size_t length, double runX, const std::vector<float>& edges) {
        if (x >= runX + Width(edges))
            return true;
        std::size_t p = at;
        for (std::size_t k = 0; k < edges.size(); ++k, p += CharacterLength(bytes, p)) {
            const double charLeft = runX + (k ? edges[k - 1] : 0.0f), charRight = runX + edges[k];
            // The caret goes before the first character whose middle lies right of x: in that run,
            // x 50 passes 'a' (middle 43.5) and stops at 'b' (middle 50.5), giving 101; an x past
            // every run leaves the line's end.
            if (x < (charLeft + charRight) / 2)
                break;
        }
        result = std::min(p, at + length);
        return false;
    });
    // Inside a character's cluster (a letter and its marks): whichever of its ends is nearer.
    if (const std::size_t start = text_.Boundary(result); start != result) {
        const std::size_t end = text_.NextCharacter(start);
        result = x - X(start) < X(end) - x ? start : end;
    }
    return result;
}

double RecordLayout::EstimatedWidth(std::size_t line)
{
    const std::size_t from = text_.LineStart(line), end = text_.LineEnd(line);
    if (end - from < kLongLine)
        return Walk(from, end, 0, [](auto...) { return true; });
    double measured = 0;
    std::size_t measuredBytes = 0, unmeasuredBytes = 0;
    for (const Block& block : LongLine(line).blocks)
        if (block.measured)
            measured += block.width, measuredBytes += block.length;
        else
            unmeasuredBytes += block.length;
    // Unmeasured bytes take the measured blocks' average, or tab_ / 8 a byte while none is
    // measured: 2048 bytes measured 14336 wide give 7 a byte, so 1000 more add 7000.
    const double perByte = measuredBytes ? measured / static_cast<double>(measuredBytes) : tab_ / 8;
    return measured + perByte * static_cast<double>(unmeasuredBytes);
}

void RecordLayout::VisitRuns(std::size_t line, double left, double right, const RunVisitor& visit)
{
    // Passes blocks ending at or left of left; the walk stops at the first run starting at or past
    // right and visits only runs reaching past left.
    const Cursor cursor = Skip(line, [left](const Block& block, double x) { return x + block.width <= left; });
    WalkOn(line, cursor, [&](std::size_t at, std::size_t length, double x, const std::vector<float>& edges) {
        if (x >= right)
            return false;
        if (x + Width(edges) > left)
            visit(at, length, x, edges);
        return true;
    });
}
