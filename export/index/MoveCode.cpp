/*
 * Encodes a game's main line as a short string and decodes it node by node. MoveCodeWriter
 * collects setup points (SetupPoint, then EndSetup) and moves (Move) into code_, noting where each
 * node starts. Code then packs runs of repeated whole nodes as "(UNIT)COUNT.". MoveCodeReader
 * unpacks the code once and replays it on its own board, giving each node's changes together with
 * each point's earlier value. A move's colour is not written: it alternates from the last move
 * unless marked "!".
 */
#include "export/index/MoveCode.h"

namespace {

// One letter per coordinate from 0 to 51, which covers the largest board of 52 points on a side.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

void AppendPoint(std::string& out, int x, int y)
{
    out += kLetters[static_cast<std::size_t>(x)];
    out += kLetters[static_cast<std::size_t>(y)];
}

int LetterValue(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 26;
    return -1;
}

std::size_t Digits(std::size_t n)
{
    return std::to_string(n).size();
}

} // namespace

std::string MoveCodeWriter::Code() const
{
    // At each node, the nodes (up to 64 bytes) whose repeats there save the most, if any:
    // whole nodes, so that a reader follows the repeats node by node.
    constexpr std::size_t kLongestUnit = 64;
    const std::string_view code = code_;
    std::vector<bool> starts(code.size() + 1, false);
    for (const std::size_t at : nodeStarts_)
        starts[at] = true;
    starts[code.size()] = true;
    std::string packed;
    for (std::size_t i = 0; i < code.size();) {
        std::size_t bestUnit = 0, bestCount = 0, bestSaving = 0;
        // A unit must start and end at node starts and fit twice in what is left, so a repeat
        // never splits a node.
        for (std::size_t unit = 1; starts[i] && unit <= kLongestUnit && i + 2 * unit <= code.size(); ++unit) {
            if (!starts[i + unit])
                continue;
            // Counts how many times the unit repeats back to back from i.
            std::size_t count = 1;
            while (i + (count + 1) * unit <= code.size() && code.compare(i + count * unit, unit, code, i, unit) == 0)
                ++count;
            // The brackets and the dot take 3 bytes: "abcd" five times is 20 bytes, packed in 4 +
            // 3 + 1 = 8, saving 12.
            const std::size_t cost = unit + 3 + Digits(count);
            // Only a strictly larger saving wins, so on a tie the shorter unit found first stays.
            if (count > 1 && unit * count > cost && unit * count - cost > bestSaving) {
                bestUnit = unit;
                bestCount = count;
                bestSaving = unit * count - cost;
            }
        }
        if (bestUnit == 0) {
            // Bytes inside a node are copied one at a time; the search above runs again only when
            // i reaches the next node start.
            packed += code[i++];
            continue;
        }
        packed += '(';
        packed.append(code.substr(i, bestUnit));
        packed += ')';
        packed += std::to_string(bestCount);
        packed += '.';
        i += bestUnit * bestCount;
    }
    return packed;
}

std::string UnpackedCode(std::string_view code, std::size_t limit)
{
    // Code without any group is returned as it is.
    if (code.find('(') == std::string_view::npos)
        return std::string(code);
    std::string out;
    for (std::size_t i = 0; i < code.size();) {
        if (code[i] != '(') {
            out += code[i++];
            continue;
        }
        const std::size_t close = code.find(')', i);
        std::size_t end = close == std::string_view::npos ? close : close + 1;
        // Digits stop being read once the count passes limit, which the check below then rejects.
        std::size_t count = 0;
        while (end != std::string_view::npos && end < code.size() && code[end] >= '0' && code[end] <= '9' &&
               count <= limit)
            count = count * 10 + static_cast<std::size_t>(code[end++] - '0');
        const std::string_view unit = close == std::string_view::npos ? "" : code.substr(i + 1, close - i - 1);
        // A group without ')', digits and '.', or an empty one, or one that would pass limit, ends
        // the output; what was unpacked so far is kept.
        if (end == std::string_view::npos || end >= code.size() || code[end] != '.' || unit.empty() || count > limit ||
            out.size() + unit.size() * count > limit)
            return out; // no code past here
        for (std::size_t k = 0; k < count; ++k)
            out.append(unit);
        i = end + 1;
    }
    return out;
}

void MoveCodeWriter::SetupPoint(int x, int y, int sign)
{
    // EndSetup resets setupSign_ to 2, which no sign written here equals, so the first point after
    // it always writes its marker.
    if (sign != setupSign_) {
        setup_ += sign > 0 ? '+' : sign < 0 ? '=' : '_';
        setupSign_ = sign;
    }
    AppendPoint(setup_, x, y);
}

void MoveCodeWriter::EndSetup(bool moveFollows)
{
    // '{' marks a node whose move follows and '[' a node of setup only; the node start is noted
    // here, so Move does not note it again.
    if (!setup_.empty()) {
        nodeStarts_.push_back(code_.size());
        setupStartedNode_ = moveFollows;
        code_ += moveFollows ? '{' : '[';
        code_ += setup_;
        code_ += ']';
    }
    setup_.clear();
    setupSign_ = 2;
}

void MoveCodeWriter::Move(int sign, bool pass, int x, int y, const std::vector<int>& takenChains)
{
    if (!setupStartedNode_)
        nodeStarts_.push_back(code_.size());
    setupStartedNode_ = false;
    // The mark is written only when a colour repeats, which the reader needs to undo its
    // alternation.
    if (sign == lastMove_)
        code_ += '!';
    lastMove_ = sign;
    if (pass) {
        code_ += '-';
        return;
    }
    AppendPoint(code_, x, y);
    // Each taken chain is one digit from '0' to '4', the sides that GoBoard's TakenChains lists.
    for (const int side : takenChains)
        code_ += static_cast<char>('0' + side);
}

// The code is unpacked once, here, with UnpackedCode's default limit.
MoveCodeReader::MoveCodeReader(std::string_view code, int width, int height)
    : code_(UnpackedCode(code)), width_(width), height_(height), board_(static_cast<std::size_t>(width * height), 0)
{
}

bool MoveCodeReader::Point(int& point)
{
    // A point takes two letters inside the board; on failure nothing is consumed.
    if (at_ + 2 > code_.size())
        return false;
    const int x = LetterValue(code_[at_]), y = LetterValue(code_[at_ + 1]);
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    at_ += 2;
    point = y * width_ + x;
    return true;
}

void MoveCodeReader::Change(CodeNode& node, int point, int value)
{
    signed char& at = board_[static_cast<std::size_t>(point)];
    // Each change keeps the point's value from before, taken before it is overwritten.
    node.changes.push_back({point, value, at});
    at = static_cast<signed char>(value);
}

// Takes off the chain of stones of one colour at `start`.
void MoveCodeReader::TakeChain(CodeNode& node, int start)
{
    // Each stone is emptied as soon as it is found, so the colour test never adds it twice.
    const int colour = board_[static_cast<std::size_t>(start)];
    if (colour == 0)
        return;
    chain_.assign(1, start);
    Change(node, start, 0);
    for (std::size_t k = 0; k < chain_.size(); ++k) {
        const int p = chain_[k], x = p % width_, y = p / width_;
        const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : around) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= width_ || n[1] >= height_)
                continue;
            const int q = n[1] * width_ + n[0];
            if (board_[static_cast<std::size_t>(q)] == colour) {
                Change(node, q, 0);
                chain_.push_back(q);
            }
        }
    }
}

bool MoveCodeReader::Next(CodeNode& node)
{
    // A node is reset before anything is read, so a failed read leaves no changes from an earlier
    // node.
    node.move = false;
    node.movePoint = -1;
    node.changes.clear();
    if (at_ >= code_.size())
        return false;
    bool moveFollows = true;
    // '[' holds setup only and ends the node; '{' holds setup followed by a move.
    if (code_[at_] == '[' || code_[at_] == '{') {
        moveFollows = code_[at_] == '{';
        ++at_;
        int value = -1;
        for (;;) {
            if (at_ >= code_.size())
                return false;
            const char c = code_[at_];
            if (c == ']') {
                ++at_;
                break;
            }
            if (c == '+' || c == '=' || c == '_') {
                // The reader's board holds 1 for black, 2 for white and 0 for empty, unlike the
                // writer's signs.
                value = c == '+' ? 1 : c == '=' ? 2 : 0;
                ++at_;
                continue;
            }
            int point;
            // A point before any colour marker, or one that does not fit the board, makes the code
            // malformed.
            if (value < 0 || !Point(point))
                return false;
            Change(node, point, value);
        }
    }
    if (!moveFollows)
        return true;
    if (at_ >= code_.size())
        return false;
    // After black comes white, and otherwise black, so the first move is black unless marked.
    int sign = lastMove_ == 1 ? 2 : 1;
    if (code_[at_] == '!') {
        sign = lastMove_;
        ++at_;
    }
    lastMove_ = sign;
    node.move = true;
    node.moveSign = sign;
    // A pass is a move with movePoint left at -1 and no change.
    if (at_ < code_.size() && code_[at_] == '-') {
        ++at_;
        return true;
    }
    if (!Point(node.movePoint))
        return false;
    Change(node, node.movePoint, sign);
    const int x = node.movePoint % width_, y = node.movePoint / width_;
    // Side 4 gives nx = x and ny = y, so it takes the chain of the stone just played.
    while (at_ < code_.size() && code_[at_] >= '0' && code_[at_] <= '4') {
        const int side = code_[at_++] - '0';
        const int nx = side == 0 ? x - 1 : side == 1 ? x + 1 : x;
        const int ny = side == 2 ? y - 1 : side == 3 ? y + 1 : y;
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_)
            return false;
        TakeChain(node, ny * width_ + nx);
    }
    return true;
}
