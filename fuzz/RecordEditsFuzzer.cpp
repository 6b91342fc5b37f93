// Any text and any run of edits, undos and redos in the record box's text: its lines are
// those a fresh scan of the same bytes finds, the caret steps there and back over whole
// characters, every position lies where a fresh layout puts it (under a font with a stop
// after every code point), positions go on left to right under one that draws clusters
// of several, a point finds no place inside a cluster, the character index that screen
// readers are answered from (kept across the edits as the box keeps it) agrees with a
// fresh count at any offset, and undoing every step gives back the text as it came.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/recordbox/pango/CharacterIndex.h"
#include "app/recordbox/pango/RecordDocument.h"
#include "app/recordbox/pango/RecordText.h"
#include "tests/support/FakeMeasure.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the input from the front, a byte or a piece at a time; zeros once it is used up.
struct Input {
    std::string_view rest;
    unsigned Byte()
    {
        if (rest.empty())
            return 0;
        const unsigned b = static_cast<unsigned char>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
    std::string_view Piece(std::size_t length)
    {
        const std::string_view piece = rest.substr(0, length);
        rest.remove_prefix(piece.size());
        return piece;
    }
};

// The lines of the whole text, and the caret's steps over the characters of bytes
// [from, to): each character boundary is asked of the text's rules, which cost more than
// the rest, so after an edit only the bytes around it are walked.
void CheckText(const RecordText& text, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    RecordText fresh;
    fresh.Assign(text.Bytes());
    Check(fresh.LineCount() == text.LineCount());
    for (std::size_t line = 0; line < text.LineCount(); ++line) {
        Check(fresh.LineStart(line) == text.LineStart(line));
        Check(text.LineEnd(line) >= text.LineStart(line));
        Check(text.LineOf(text.LineStart(line)) == line);
    }
    for (std::size_t p = text.Boundary(std::min(from, text.Size())); p < std::min(to, text.Size());
         p = text.NextCharacter(p)) {
        Check(text.Boundary(p) == p);
        Check(text.NextCharacter(p) > p);
        Check(text.PreviousCharacter(text.NextCharacter(p)) == p);
    }
}

double ReferenceX(const RecordText& text, std::size_t position, double tab)
{
    const std::string& bytes = text.Bytes();
    double x = 0;
    for (std::size_t p = text.LineStart(text.LineOf(position)); p < position; p += CharacterLength(bytes, p)) {
        const unsigned char c = static_cast<unsigned char>(bytes[p]);
        x = c == '\t'               ? (std::floor(x / tab + 1e-6) + 1) * tab
            : c < 0x20 || c == 0x7F ? x + tab / 2 // a control's frame
                                    : x + (c >= 0x80 ? 16 : 8);
    }
    return x;
}

// Reads the index at offsets the input picks, in bytes and in characters, and compares
// each answer with a count from the start.
void CheckIndex(CharacterIndex& index, const std::string& bytes, Input& input)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < bytes.size(); i += CharacterLength(bytes, i))
        starts.push_back(i);
    for (unsigned probe = input.Byte() % 4 + 1; probe > 0; --probe) {
        const std::size_t byte = (input.Byte() << 8 | input.Byte()) % (bytes.size() + 2); // past the end too
        const std::size_t before =
            static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), byte) - starts.begin());
        Check(index.CharacterAt(bytes, byte) == before);
        const std::size_t character = (input.Byte() << 8 | input.Byte()) % (starts.size() + 2);
        Check(index.ByteAt(bytes, character) == (character < starts.size() ? starts[character] : bytes.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    CodePointMeasure codePoints;
    ClusterMeasure clusters;
    // With a stop after each code point, positions are checked against widths summed
    // character by character; with clusters, that they go on left to right.
    const bool drawsClusters = input.Byte() & 1;
    TextMeasure& measure = drawsClusters ? static_cast<TextMeasure&>(clusters) : codePoints;
    RecordDocument document(measure);
    const RecordText& text = document.Text();
    RecordLayout& layout = document.Layout();
    constexpr float kTab = 64;
    layout.Reset(kTab);

    // The text: a piece of the input, repeated to make long lines of it (up to 8 KB: the
    // character index keeps a mark every 4 KB).
    const std::string_view seed = input.Piece(input.Byte());
    std::string initial;
    for (unsigned times = input.Byte() % 32 + 1; times > 0; --times)
        initial.append(seed);
    document.Assign(initial);
    CharacterIndex index;
    CheckIndex(index, text.Bytes(), input);

    for (int step = 0; step < 32 && !input.rest.empty(); ++step) {
        const unsigned what = input.Byte();
        const std::size_t at = text.Size() ? (input.Byte() << 8 | input.Byte()) % (text.Size() + 1) : 0;
        RecordText::Change change;
        // The index follows each change as the box's accessible object makes it follow:
        // the span of characters the change can touch, counted before and after.
        const auto replacing = [&](std::size_t from, std::size_t removed) {
            const std::size_t spanFrom = CharacterIndex::SpanStart(text.Bytes(), from);
            const std::size_t oldEnd = CharacterIndex::SpanEnd(text.Bytes(), from + removed);
            return std::array<std::size_t, 3>{
                spanFrom, oldEnd, index.CharacterAt(text.Bytes(), oldEnd) - index.CharacterAt(text.Bytes(), spanFrom)};
        };
        std::array<std::size_t, 3> span{};
        if (what % 8 == 6 && text.CanUndo()) {
            span = replacing(text.NextUndo().at, text.NextUndo().removed);
            change = document.Undo();
        } else if (what % 8 == 7 && text.CanRedo()) {
            span = replacing(text.NextRedo().at, text.NextRedo().removed);
            change = document.Redo();
        } else {
            const std::size_t to = std::min(text.Size(), at + input.Byte() % 16);
            const auto edit = static_cast<RecordText::Edit>(what / 8 % 5);
            // Backspace and Delete remove, as the keys do; the others may put bytes in.
            const bool removes = edit == RecordText::Edit::Backspace || edit == RecordText::Edit::Delete;
            span = replacing(at, to - at);
            change = document.Replace(at, to, removes ? std::string_view() : input.Piece(input.Byte() % 8), edit);
        }
        index.Replaced(text.Bytes(), span[0], span[1],
                       CharacterIndex::SpanEnd(text.Bytes(), change.at + change.inserted), span[2]);
        CheckIndex(index, text.Bytes(), input);
        constexpr std::size_t kAround = 512; // bytes walked on either side of the change
        CheckText(text, change.at - std::min(change.at, kAround), change.at + change.inserted + kAround);
        const std::size_t probe = text.Boundary(at);
        const std::size_t line = text.LineOf(probe);
        if (!drawsClusters) {
            Check(layout.X(probe) == ReferenceX(text, probe, kTab));
            Check(layout.X(text.Size()) == ReferenceX(text, text.Size(), kTab));
            // The lines the change fell in, and the one after: kept parts of long lines
            // still lie where a fresh layout puts them.
            for (std::size_t l = change.firstLine;
                 l <= change.firstLine + change.linesInserted + 1 && l < text.LineCount(); ++l)
                Check(layout.X(text.LineEnd(l)) == ReferenceX(text, text.LineEnd(l), kTab));
        } else {
            // Whatever the clusters, positions go on left to right around the probe.
            const std::size_t next = text.NextCharacter(probe);
            Check(std::isfinite(layout.X(probe)) && layout.X(probe) >= 0);
            if (probe < text.LineEnd(line))
                Check(layout.X(next) >= layout.X(probe) && layout.X(text.LineEnd(line)) >= layout.X(next));
        }
        // A point finds a boundary on its line, never a place inside a cluster.
        for (const double nudge : {-3.0, 1.0, 5.0, 11.0}) {
            const std::size_t hit = layout.PositionAt(line, layout.X(probe) + nudge);
            Check(hit >= text.LineStart(line) && hit <= text.LineEnd(line));
            Check(text.Boundary(hit) == hit);
        }
    }
    // However the steps were grouped, undoing them all gives back the text as it came.
    while (text.CanUndo())
        document.Undo();
    Check(text.Bytes() == initial);
    CheckText(text);
    return 0;
}
