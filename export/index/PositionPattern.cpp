/*
 * Reads and writes the pattern text of PositionPattern.h and finds where a game's move code first
 * holds the pattern. The matcher's constructor turns each variant (a turning, with or without
 * swapped colours) into needs. A need says which value a variant wants at a board point. Needs are
 * stored flat in needs_, with firstNeed_ marking each point's slice, and each variant starts with
 * the count of needs a board of empty points fails. Find copies those counts, reads the code node
 * by node, and adjusts only the variants whose needs touch a changed point. The first variant
 * whose count falls to zero matches.
 */
#include "export/index/PositionPattern.h"

#include <charconv>

#include "export/index/MoveCode.h"

namespace {

// 52 is the count of letters a-z and A-Z that MoveCode.h writes a coordinate with.
constexpr int kLargestSide = 52;

// A number of 1 to 3 digits at the start of `text`, taken off it; -1 when there is none.
int TakeNumber(std::string_view& text)
{
    // At most three digits are read, so from_chars cannot overflow; "1000" reads as 100 and leaves
    // "0", which the next separator check rejects.
    int value = -1;
    std::size_t digits = 0;
    while (digits < text.size() && digits < 3 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || std::from_chars(text.data(), text.data() + digits, value).ec != std::errc())
        return -1;
    text.remove_prefix(digits);
    return value;
}

bool TakeChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

std::optional<PositionPattern> ParsePositionPattern(std::string_view text, std::string& error)
{
    PositionPattern p;
    std::string_view rest = text;
    p.width = TakeNumber(rest);
    // A size without "x" is square: "19" gives 19 by 19. A missing width is -1, which the range
    // check rejects.
    p.height = TakeChar(rest, 'x') ? TakeNumber(rest) : p.width;
    if (p.width < 1 || p.height < 1 || p.width > kLargestSide || p.height > kLargestSide) {
        error = "the board's size is 1 to 52 a side, as 19 or 19x13";
        return std::nullopt;
    }
    // The short-circuit order matters: each number is read only after its separator was found, and
    // a missing number (-1) stops the chain.
    if (!TakeChar(rest, ':') || (p.left = TakeNumber(rest)) < 0 || !TakeChar(rest, ',') ||
        (p.top = TakeNumber(rest)) < 0 || !TakeChar(rest, ':')) {
        error = "the size is followed by the rectangle's top left point, as 19:0,0:ROWS";
        return std::nullopt;
    }
    constexpr std::string_view kSwap = ":swap";
    // ":swap" is taken off the end before the rows are split, so it never reaches the last row.
    // Any other suffix fails the cell check, since ':' is no cell.
    if (rest.size() >= kSwap.size() && rest.substr(rest.size() - kSwap.size()) == kSwap) {
        p.swapColours = true;
        rest.remove_suffix(kSwap.size());
    }
    // Each pass takes one row up to '/'; for the last row, substr(0, npos) takes the rest. For
    // example "..x/.o." gives 3 columns, 2 rows and cells "..x.o.". A trailing "/" leaves an empty
    // row and is rejected.
    for (;;) {
        const std::size_t end = rest.find('/');
        const std::string_view row = rest.substr(0, end);
        if (row.empty() || (p.rows > 0 && static_cast<int>(row.size()) != p.columns)) {
            error = "the rows are of one length, at least one point each";
            return std::nullopt;
        }
        for (const char c : row) {
            if (c != 'x' && c != 'o' && c != '.' && c != '-') {
                error = std::string("a point is x (black), o (white), . (empty) or - (any), not ") + c;
                return std::nullopt;
            }
        }
        p.columns = static_cast<int>(row.size());
        p.cells.append(row);
        ++p.rows;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    // For example, left 17 with 3 columns on a 19 board gives 20 > 19, which is rejected.
    if (p.left + p.columns > p.width || p.top + p.rows > p.height) {
        error = "the rectangle goes off the board";
        return std::nullopt;
    }
    return p;
}

// Writes the inverse of the parser: the height appears only when it differs, so "19x19" is written
// back as "19".
std::string PositionPatternText(const PositionPattern& p)
{
    std::string text = std::to_string(p.width);
    if (p.height != p.width)
        text += 'x' + std::to_string(p.height);
    text += ':' + std::to_string(p.left) + ',' + std::to_string(p.top) + ':';
    for (int row = 0; row < p.rows; ++row) {
        if (row > 0)
            text += '/';
        text.append(p.cells, static_cast<std::size_t>(row * p.columns), static_cast<std::size_t>(p.columns));
    }
    if (p.swapColours)
        text += ":swap";
    return text;
}

// The swap comes first, so the mirrors use the swapped sides. For example, symmetry 5 moves (3,0)
// on 19x19 to (0,3), then to (18,3).
std::pair<int, int> TurnedPoint(int symmetry, int x, int y, int width, int height)
{
    if (symmetry & 4) {
        std::swap(x, y);
        std::swap(width, height);
    }
    if (symmetry & 1)
        x = width - 1 - x;
    if (symmetry & 2)
        y = height - 1 - y;
    return {x, y};
}

PatternMatcher::PatternMatcher(const PositionPattern& pattern) : pattern_(pattern)
{
    const int w = pattern.width, h = pattern.height, points = w * h;
    // Symmetries 4-7 swap columns and rows, which only fits a square board.
    const int symmetries = w == h ? 8 : 4;
    const int colourings = pattern.swapColours ? 2 : 1;
    variants_ = symmetries * colourings;
    std::vector<std::vector<Need>> byPoint(static_cast<std::size_t>(points));
    initialMismatch_.assign(static_cast<std::size_t>(variants_), 0);
    cellAt_.assign(static_cast<std::size_t>(variants_), std::vector<int>(static_cast<std::size_t>(points), -1));
    // variant = symmetry * colourings + swapped, so with ":swap" the odd variants are the swapped
    // ones. Find relies on this.
    for (int variant = 0; variant < variants_; ++variant) {
        const int symmetry = variant / colourings;
        const bool swapped = variant % colourings == 1;
        for (int row = 0; row < pattern.rows; ++row) {
            for (int column = 0; column < pattern.columns; ++column) {
                const int cell = row * pattern.columns + column;
                const auto [x, y] = TurnedPoint(symmetry, pattern.left + column, pattern.top + row, w, h);
                const int point = y * w + x;
                cellAt_[static_cast<std::size_t>(variant)][static_cast<std::size_t>(point)] = cell;
                const char c = pattern.cells[static_cast<std::size_t>(cell)];
                // A "-" cell still records cellAt_, so a next move there is reported, but it adds
                // no need.
                if (c == '-')
                    continue;
                int value = c == 'x' ? 1 : c == 'o' ? 2 : 0;
                if (swapped && value != 0)
                    value = 3 - value;
                byPoint[static_cast<std::size_t>(point)].push_back({variant, static_cast<signed char>(value)});
                // Empty needs hold on the starting empty board, so only stone needs are counted.
                // For example, 2 stones among 23 empty cells start each variant at 2.
                if (value != 0)
                    ++initialMismatch_[static_cast<std::size_t>(variant)];
            }
        }
    }
    firstNeed_.reserve(static_cast<std::size_t>(points) + 1);
    for (const auto& list : byPoint) {
        firstNeed_.push_back(static_cast<int>(needs_.size()));
        needs_.insert(needs_.end(), list.begin(), list.end());
    }
    firstNeed_.push_back(static_cast<int>(needs_.size()));
}

std::optional<PatternHit> PatternMatcher::Find(int width, int height, std::string_view moveCode) const
{
    if (width != pattern_.width || height != pattern_.height)
        return std::nullopt;
    // The counts are copied per call, so Find stays const and games can be searched independently.
    std::vector<int> mismatch = initialMismatch_;
    const auto matched = [&]() -> int {
        for (int v = 0; v < variants_; ++v)
            if (mismatch[static_cast<std::size_t>(v)] == 0)
                return v;
        return -1;
    };
    MoveCodeReader reader(moveCode, width, height);
    CodeNode node;
    long moves = 0;
    int variant = matched();
    // The counts are checked before any node is read, so a pattern with no stones matches at move
    // 0.
    while (variant < 0) {
        if (!reader.Next(node))
            return std::nullopt;
        moves += node.move ? 1 : 0;
        for (const CodeChange& change : node.changes) {
            const auto p = static_cast<std::size_t>(change.point);
            for (int k = firstNeed_[p]; k < firstNeed_[p + 1]; ++k) {
                const Need& need = needs_[static_cast<std::size_t>(k)];
                // The count rises when the new value misses the need and falls when the old value
                // missed it. For example, with a black need, empty to black gives 0 - 1 = -1,
                // black to white gives +1, and white to empty gives 0.
                mismatch[static_cast<std::size_t>(need.variant)] +=
                    (change.value != need.value) - (change.before != need.value);
            }
        }
        variant = matched();
    }
    PatternHit hit;
    hit.move = moves;
    hit.variant = variant;
    // A pattern that is its own turning matches in several at once: the next move is
    // given on the lowest of the points it falls on in them, so that equal moves count
    // as one.
    if (reader.Next(node) && node.move) {
        hit.next = node.movePoint < 0 ? PatternHit::kPass : PatternHit::kElsewhere;
        int chosen = variant;
        // The scan starts at the matched variant, because matched() returns the lowest one. A pass
        // skips the loop and stays kPass. Any cell beats kElsewhere (-1).
        for (int v = variant; v < variants_ && node.movePoint >= 0; ++v) {
            if (mismatch[static_cast<std::size_t>(v)] != 0)
                continue;
            const int cell = cellAt_[static_cast<std::size_t>(v)][static_cast<std::size_t>(node.movePoint)];
            if (cell >= 0 && (hit.next < 0 || cell < hit.next)) {
                hit.next = cell;
                chosen = v;
            }
        }
        // The bit chosen % 2 marks a swapped variant only under ":swap"; the move's colour is
        // turned back into the pattern's own colours.
        const bool swapped = pattern_.swapColours && chosen % 2 == 1;
        hit.nextSign = swapped ? 3 - node.moveSign : node.moveSign;
    }
    return hit;
}
