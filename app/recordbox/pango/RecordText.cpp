/*
 * Holds the record's bytes with a sorted table of line starts, which Apply keeps in step on every
 * replacement rather than rescanning, and two stacks of steps that each keep the bytes removed and
 * put in at one position. Character steps go to CharacterBoundaries, whose cache is forgotten
 * after every change; word moves walk characters and compare the word class of each one's first
 * code point. Replace groups edits into steps and then calls Apply, Undo and Redo call Apply with
 * a step's bytes and move the step to the other stack, and Assign rescans everything and empties
 * both stacks.
 */
#include "app/recordbox/pango/RecordText.h"

#include "app/recordbox/pango/CharacterBoundaries.h"
#include "app/recordbox/pango/RecordCharacters.h"
#include "export/Utf8Sequence.h"

#include <algorithm>
#include <cstring>

std::size_t CharacterLength(std::string_view bytes, std::size_t at)
{
    const std::size_t length = ValidUtf8SequenceLength(bytes.substr(at));
    // A byte that starts no valid sequence counts as one, so every walk over the bytes moves on.
    return length > 0 ? length : 1;
}

namespace {

using Kind = WordClass;

Kind KindAt(const std::string& bytes, std::size_t at)
{
    return WordClassOf(CodePointAt(bytes, at));
}

// Where the run of characters of `kind` that ends at (starts at) `position` starts (ends).
std::size_t RunStart(const RecordText& text, std::size_t position, Kind kind)
{
    while (position > 0 && KindAt(text.Bytes(), text.PreviousCharacter(position)) == kind)
        position = text.PreviousCharacter(position);
    return position;
}

std::size_t RunEnd(const RecordText& text, std::size_t position, Kind kind)
{
    while (position < text.Size() && KindAt(text.Bytes(), position) == kind)
        position = text.NextCharacter(position);
    return position;
}

} // namespace

std::vector<std::size_t> RecordText::ScanLineStarts(const std::string& bytes)
{
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::vector<std::size_t> starts;
    // Room for a line every 32 bytes, made once: records' lines are mostly longer, and
    // room never written costs no memory, where growing it as lines come copies and
    // touches it again and again (on a 10 MB record, more than half the scan's time).
    starts.reserve(size / 32 + 1);
    starts.push_back(0);
    for (std::size_t i = 0; i < size; ++i) {
        // Most bytes are neither CR nor LF: skip to the next LF quickly, then look back
        // over the stretch for CRs.
        const void* lf = std::memchr(data + i, '\n', size - i);
        const std::size_t stop = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
        for (const char* cr = static_cast<const char*>(std::memchr(data + i, '\r', stop - i)); cr;
             cr = static_cast<const char*>(std::memchr(cr + 1, '\r', static_cast<std::size_t>(data + stop - cr - 1)))) {
            const std::size_t at = static_cast<std::size_t>(cr - data);
            // A CR right before the LF at `stop` is part of that CR LF and starts nothing; any
            // other CR starts a line, even one at the very end with no LF after it: "a\r\nb" gives
            // starts {0, 3}, "a\rb" gives {0, 2}.
            if (at + 1 != stop || !lf) // a CR alone
                starts.push_back(at + 1);
            if (at + 1 >= stop)
                break;
        }
        if (!lf)
            break;
        starts.push_back(stop + 1);
        i = stop;
    }
    return starts;
}

bool RecordText::StartsLine(std::size_t position) const
{
    if (position == 0 || position > bytes_.size())
        return false;
    const char before = bytes_[position - 1];
    return before == '\n' || (before == '\r' && (position == bytes_.size() || bytes_[position] != '\n'));
}

RecordText::Change RecordText::Assign(std::string bytes)
{
    Change everything{0, bytes_.size(), bytes.size(), 0, true};
    everything.whole = true;
    bytes_ = std::move(bytes);
    boundaries_.Forget();
    starts_ = ScanLineStarts(bytes_);
    undo_.clear();
    redo_.clear();
    return everything;
}

std::size_t RecordText::LineOf(std::size_t position) const
{
    // starts_ begins with 0, so upper_bound passes at least one start and the result never drops
    // below 0.
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
}

std::size_t RecordText::LineEnd(std::size_t line) const
{
    if (line + 1 >= starts_.size())
        return bytes_.size();
    const std::size_t next = starts_[line + 1];
    return next >= 2 && bytes_[next - 1] == '\n' && bytes_[next - 2] == '\r' ? next - 2 : next - 1;
}

std::size_t RecordText::NextCharacter(std::size_t position) const
{
    return boundaries_.Next(bytes_, position);
}

std::size_t RecordText::PreviousCodePoint(std::size_t position) const
{
    if (position == 0)
        return 0;
    position = std::min(position, bytes_.size());
    if (position >= 2 && bytes_[position - 1] == '\n' && bytes_[position - 2] == '\r')
        return position - 2;
    // Otherwise the shortest valid sequence of 2 to 4 bytes ending exactly at `position` is
    // stepped over, else a single byte.
    for (std::size_t back = 2; back <= 4 && back <= position; ++back)
        if (CharacterLength(bytes_, position - back) == back)
            return position - back;
    return position - 1;
}

std::size_t RecordText::PreviousCharacter(std::size_t position) const
{
    return boundaries_.Previous(bytes_, position);
}

std::size_t RecordText::Boundary(std::size_t position) const
{
    return boundaries_.AtOrBefore(bytes_, position);
}

std::size_t RecordText::NextWord(std::size_t position) const
{
    if (position >= bytes_.size())
        return bytes_.size();
    const Kind kind = KindAt(bytes_, position);
    // A line break is a word of its own, stepped over alone with no blanks after it.
    if (kind == Kind::Break)
        return NextCharacter(position);
    return RunEnd(*this, RunEnd(*this, position, kind), Kind::Blank);
}

std::size_t RecordText::PreviousWord(std::size_t position) const
{
    const std::size_t p = RunStart(*this, std::min(position, bytes_.size()), Kind::Blank);
    if (p == 0)
        return 0;
    // Just after a line break: if no blanks were passed, the caret steps back over the break; if
    // some were, it stops at the line's start.
    if (KindAt(bytes_, p - 1) == Kind::Break)
        return p == position ? PreviousCharacter(p) : p;
    return RunStart(*this, p, KindAt(bytes_, PreviousCharacter(p)));
}

std::size_t RecordText::WordStart(std::size_t position) const
{
    position = Boundary(position);
    const bool atBreak = position >= bytes_.size() || KindAt(bytes_, position) == Kind::Break;
    // At a break or the text's end the word before the caret is taken, unless there is none (the
    // text's start, or an empty line), where the word is empty.
    if (atBreak && (position == 0 || KindAt(bytes_, PreviousCharacter(position)) == Kind::Break))
        return position;
    return RunStart(*this, position, KindAt(bytes_, atBreak ? PreviousCharacter(position) : position));
}

std::size_t RecordText::WordEnd(std::size_t position) const
{
    position = Boundary(position);
    if (position >= bytes_.size() || KindAt(bytes_, position) == Kind::Break)
        return position;
    return RunEnd(*this, position, KindAt(bytes_, position));
}

RecordText::Change RecordText::Apply(std::size_t from, std::size_t to, std::string_view with)
{
    Change change;
    change.at = from;
    change.removed = to - from;
    change.inserted = with.size();
    change.line = LineOf(from);
    bytes_.replace(from, to - from, with);
    boundaries_.Forget();

    // Whether a position starts a line depends on the two bytes around it, so only the
    // starts from `from` to the end of the new bytes can have changed; those after move.
    const std::size_t first = std::max<std::size_t>(from, 1), last = from + with.size();
    // Every old start in [first, to] sits next to replaced or newly put-in bytes, so all are
    // dropped and positions [first, last] of the new text are tested again.
    const auto lo = std::lower_bound(starts_.begin(), starts_.end(), first);
    const auto hi = std::upper_bound(lo, starts_.end(), to);
    // Starts past `to` follow only unchanged bytes and just move by the size difference.
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(with.size()) - static_cast<std::ptrdiff_t>(to - from);
    for (auto it = hi; it != starts_.end(); ++it)
        *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + shift);
    std::vector<std::size_t> fresh;
    for (std::size_t p = first; p <= last; ++p)
        if (StartsLine(p))
            fresh.push_back(p);
    // For instance, removing the LF [2, 3) of "ab\ncd": first is 2, the start 3 is dropped, none
    // is found, so firstLine 0, linesRemoved 1, linesInserted 0.
    change.linesChanged = hi != lo || !fresh.empty();
    change.firstLine = static_cast<std::size_t>(lo - starts_.begin()) - 1; // holds `first - 1`
    change.linesRemoved = static_cast<std::size_t>(hi - lo);
    change.linesInserted = fresh.size();
    // Fresh starts are at most `last` and the shifted ones lie past it, so putting them where the
    // dropped ones were keeps starts_ sorted.
    const auto at = starts_.erase(lo, hi);
    starts_.insert(at, fresh.begin(), fresh.end());
    return change;
}

RecordText::Change RecordText::Replace(std::size_t from, std::size_t to, std::string_view with, Edit edit)
{
    to = std::min(to, bytes_.size());
    from = std::min(from, to);
    // Answers with the line holding `from`, firstLine too, and leaves both stacks alone.
    if (from == to && with.empty()) {
        const std::size_t line = LineOf(from);
        return Change{from, 0, 0, line, false, line};
    }
    // Only the newest step, and only one of the same kind, can be continued.
    Step* last = undo_.empty() || undo_.back().edit != edit ? nullptr : &undo_.back();
    const bool removes = with.empty() && from < to;
    // Typing continues where the step's inserted bytes end, with nothing selected; overwrite
    // continues there and also keeps the bytes it types over; Backspace grows a pure removal
    // leftward, moving its `at`; Delete grows it rightward at the same `at`.
    if (last && edit == Edit::Typing && from == to && last->at + last->inserted.size() == from)
        last->inserted.append(with);
    else if (last && edit == Edit::Overwrite && last->at + last->inserted.size() == from) {
        last->removed.append(bytes_, from, to - from);
        last->inserted.append(with);
    } else if (last && edit == Edit::Backspace && removes && last->inserted.empty() && to == last->at) {
        last->removed.insert(0, bytes_, from, to - from);
        last->at = from;
    } else if (last && edit == Edit::Delete && removes && last->inserted.empty() && from == last->at)
        last->removed.append(bytes_, from, to - from);
    else
        undo_.push_back(Step{from, bytes_.substr(from, to - from), std::string(with), edit});
    // Any edit, merged into a step or not, drops what could be redone.
    redo_.clear();
    return Apply(from, to, with);
}

RecordText::Change RecordText::Undo()
{
    // Needs CanUndo, as back() on an empty stack is undefined; the step's inserted bytes are
    // replaced with its removed ones.
    Step step = std::move(undo_.back());
    undo_.pop_back();
    const Change change = Apply(step.at, step.at + step.inserted.size(), step.removed);
    redo_.push_back(std::move(step));
    return change;
}

RecordText::Change RecordText::Redo()
{
    Step step = std::move(redo_.back());
    redo_.pop_back();
    const Change change = Apply(step.at, step.at + step.removed.size(), step.inserted);
    step.edit = Edit::Other; // what is typed next starts a step of its own
    undo_.push_back(std::move(step));
    return change;
}

RecordText::Change RecordText::NextUndo() const
{
    const Step& step = undo_.back();
    // Sizes swapped from the step: Undo removes what the step put in and restores what it removed.
    return Change{step.at, step.inserted.size(), step.removed.size()};
}

RecordText::Change RecordText::NextRedo() const
{
    const Step& step = redo_.back();
    return Change{step.at, step.removed.size(), step.inserted.size()};
}
