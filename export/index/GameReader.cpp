/*
 * Reads the games of an SGF-style record in one pass over its bytes, without building a tree. Read
 * tracks open parentheses and node numbers, and hands each property value to AddValue, which keeps
 * only what the current main-line node holds. StartNode closes the previous node through EndNode,
 * which applies that node's setup and move to a GoBoard and to the MoveCodeWriter. EndGame runs at
 * each new game and at the end; it takes the board position if none was taken yet and stores the
 * move code. The root's SZ and the first value of each info field fill the game summary.
 */
#include "export/index/GameReader.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "export/index/GoBoard.h"
#include "export/index/MoveCode.h"

namespace {

// 52 is the length of kAlphabet, the most sides that one letter per coordinate can address.
constexpr int kLargestSide = 52;
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kFields = static_cast<std::size_t>(InfoField::Count);

bool IsSpace(unsigned c)
{
    // Space, or tab, line feed, vertical tab, form feed and carriage return (9 to 13).
    return c == 32 || (c >= 9 && c <= 13);
}

std::string_view Trim(std::string_view v)
{
    while (!v.empty() && IsSpace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && IsSpace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    return v;
}

// A vertex "pd" as two coordinates, -1 for a letter that is none.
std::pair<int, int> Vertex(std::string_view v)
{
    // A vertex needs exactly two letters, with 'a' as 0 and 'A' as 26, so "pd" gives (15, 3). An
    // empty value gives (-1, -1), which EndNode treats as a pass.
    if (v.size() != 2)
        return {-1, -1};
    const auto at = [](char c) {
        const auto i = kAlphabet.find(c);
        return i == std::string_view::npos ? -1 : static_cast<int>(i);
    };
    return {at(v[0]), at(v[1])};
}

// The points of a setup value, a point or a rectangle "aa:cc", that lie on the board.
template <typename Each> void ForPoints(std::string_view raw, int width, int height, Each each)
{
    const std::string_view v = Trim(raw);
    const auto colon = v.find(':');
    if (colon == std::string_view::npos) {
        const auto [x, y] = Vertex(v);
        if (x >= 0 && y >= 0 && x < width && y < height)
            each(x, y);
        return;
    }
    // A rectangle is two vertices and a colon, five characters in all. Its corners may come in
    // either order, so "aa:cc" and "cc:aa" both give the nine points x 0..2, y 0..2.
    if (v.size() != 5)
        return;
    const auto [x1, y1] = Vertex(v.substr(0, colon));
    const auto [x2, y2] = Vertex(v.substr(colon + 1));
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            if (x >= 0 && y >= 0 && x < width && y < height)
                each(x, y);
}

int FieldOf(std::string_view name)
{
    // A name's position in this list is the index its value gets in GameSummary::info.
    static constexpr std::array<std::string_view, kFields> kNames{"PB", "BR", "PW", "WR", "DT", "EV",
                                                                  "RO", "RE", "KM", "HA", "PC"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

class Reader {
public:
    Reader(std::string_view text, BytePairing pairing, ShownPosition shown)
        : text_(text), pairing_(pairing), shown_(shown)
    {
    }

    RecordSummary Read();

private:
    // One entry per node read, in order; a node's index is what StartNode returns and what Read
    // keeps in open.
    struct NodeState {
        bool main;     // on its game's main line
        bool hasChild; // a child came already: the next one is a variation
    };

    // What the current node of a main line holds, gathered until the node ends.
    struct MainNode {
        // Set only for main-line nodes; while it is false, AddValue drops values and EndNode does
        // nothing.
        bool active = false;
        bool isRoot = false;
        // These values are views into text_, so the record text must outlive the read.
        std::optional<std::string_view> black, white; // the first values of B and W
        std::vector<std::string_view> ab, aw, ae;
    };

    // 2 where a two-byte character of the record's encoding starts, else 1.
    std::size_t CharacterLength(std::size_t i) const
    {
        // A lead byte in the last position stays one byte. For example, Shift-JIS 0x95 0x5C is one
        // character, so its 0x5C is never taken for a backslash.
        if (pairing_ == BytePairing::None || i + 1 >= text_.size())
            return 1;
        const unsigned b = static_cast<unsigned char>(text_[i]);
        const unsigned t = static_cast<unsigned char>(text_[i + 1]);
        if (pairing_ == BytePairing::ShiftJis) {
            const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
            return lead && ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) ? 2 : 1;
        }
        const bool lead = b >= 0x81 && b <= 0xFE;
        return lead && ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE)) ? 2 : 1;
    }

    int StartNode(int parent);
    void EndNode();
    void EndGame();
    void AddValue(std::string_view value);
    void TakePosition();

    std::string_view text_;
    BytePairing pairing_;
    ShownPosition shown_;
    RecordSummary result_;
    std::vector<NodeState> nodes_;
    std::string name_;
    MainNode main_;
    std::optional<GoBoard> board_;
    MoveCodeWriter code_;
    bool taken_ = false; // the position is taken: later moves still go into the code
    // Records which info fields this game has already stored; only the first value of each is
    // kept.
    std::bitset<kFields> seen_;
    // Holds the root's first SZ value, which is read when the root node ends.
    std::optional<std::string_view> size_;
};

int Reader::StartNode(int parent)
{
    EndNode();
    // A node with no parent starts a new game: the previous game is finished and all per-game
    // state is reset.
    if (parent < 0) {
        EndGame();
        result_.games.emplace_back();
        board_.reset();
        code_ = MoveCodeWriter{};
        taken_ = false;
        seen_.reset();
        size_.reset();
    }
    bool main = true;
    if (parent >= 0) {
        NodeState& parentState = nodes_[static_cast<std::size_t>(parent)];
        // A node is on the main line only when its parent is and it is the parent's first child.
        // In (;B[aa](;W[bb])(;W[cc])), W[bb] is main and W[cc] is not.
        main = parentState.main && !parentState.hasChild;
        parentState.hasChild = true;
    }
    nodes_.push_back({main, false});
    main_ = MainNode{};
    main_.active = main;
    main_.isRoot = parent < 0;
    return static_cast<int>(nodes_.size() - 1);
}

void Reader::AddValue(std::string_view value)
{
    if (!main_.active)
        return;
    // B and W keep only their first value in a node, while the setup lists keep every value.
    if (name_ == "B") {
        if (!main_.black)
            main_.black = value;
    } else if (name_ == "W") {
        if (!main_.white)
            main_.white = value;
    } else if (name_ == "AB") {
        main_.ab.push_back(value);
    } else if (name_ == "AW") {
        main_.aw.push_back(value);
    } else if (name_ == "AE") {
        main_.ae.push_back(value);
    } else if (main_.isRoot) {
        if (name_ == "SZ") {
            if (!size_)
                size_ = value;
        } else if (const int field = FieldOf(name_); field >= 0 && !seen_[static_cast<std::size_t>(field)]) {
            seen_[static_cast<std::size_t>(field)] = true;
            result_.games.back().info[static_cast<std::size_t>(field)] = std::string(value);
        }
    }
}

void Reader::TakePosition()
{
    GameSummary& game = result_.games.back();
    // The position is stored row by row, so point (x, y) goes to y × width + x. It holds 1 for
    // black, -1 for white and 0 for empty, as the setup here writes them.
    game.position.assign(static_cast<std::size_t>(board_->Width() * board_->Height()), 0);
    for (int y = 0; y < board_->Height(); ++y)
        for (int x = 0; x < board_->Width(); ++x)
            game.position[static_cast<std::size_t>(y * board_->Width() + x)] =
                static_cast<signed char>(board_->At(x, y));
    taken_ = true;
}

void Reader::EndNode()
{
    if (!main_.active)
        return;
    main_.active = false;
    GameSummary& game = result_.games.back();
    // The board is made only when the root ends, because SZ may come anywhere among the root's
    // properties; without SZ it is 19 by 19.
    if (main_.isRoot) {
        const auto [width, height] = BoardSizeFrom(size_.value_or(""), size_.has_value());
        game.width = width;
        game.height = height;
        board_.emplace(width, height);
    }
    // The sign is 1 for a black move, -1 for white and 0 for none; a node holding both counts as
    // black's move.
    const int sign = main_.black ? 1 : main_.white ? -1 : 0;
    if (sign != 0)
        ++game.moves;
    GoBoard& board = *board_;
    const int width = board.Width(), height = board.Height();
    // Only points whose value changes go into the move code, but the board is set either way.
    const auto setup = [&](int x, int y, int value) {
        if (board.At(x, y) != value)
            code_.SetupPoint(x, y, value);
        board.Set(x, y, value);
    };
    // Clearing comes first, then black, then white, so a point named in several lists ends with
    // the last of them.
    for (auto v : main_.ae)
        ForPoints(v, width, height, [&](int x, int y) { setup(x, y, 0); });
    for (auto v : main_.ab)
        ForPoints(v, width, height, [&](int x, int y) { setup(x, y, 1); });
    for (auto v : main_.aw)
        ForPoints(v, width, height, [&](int x, int y) { setup(x, y, -1); });
    code_.EndSetup(sign != 0);
    if (sign != 0) {
        const auto [x, y] = Vertex(Trim(sign > 0 ? *main_.black : *main_.white));
        // A move is a pass when its vertex is not two alphabet letters, lies off the board, or is
        // tt (19, 19) on a board of at most 19 by 19.
        const bool pass = x < 0 || y < 0 || (x == 19 && y == 19 && width <= 19 && height <= 19) || !board.Has(x, y);
        if (!pass)
            board.Play(sign, x, y);
        // Captured chains are asked of the board only after a real move; a pass carries none.
        code_.Move(sign, pass, x, y, pass ? std::vector<int>{} : board.TakenChains());
    }
    // With ShownPosition::First, the position is taken after the root's setup and move. Otherwise
    // EndGame takes the position at the end of the main line.
    if (main_.isRoot && shown_ == ShownPosition::First && !taken_)
        TakePosition();
}

void Reader::EndGame()
{
    EndNode();
    // The first call, made before any game exists, finds no games and does nothing.
    if (!result_.games.empty() && !taken_ && board_)
        TakePosition();
    if (!result_.games.empty())
        result_.games.back().moveCode = code_.Code();
}

RecordSummary Reader::Read()
{
    std::vector<int> open; // for each open "(", the node the variation hangs from (-1: none)
    int current = -1;
    bool inNode = false, hasName = false;
    const std::size_t length = text_.size();
    std::size_t i = 0;
    const auto isUpper = [](unsigned c) { return c >= 'A' && c <= 'Z'; };
    const auto isLower = [](unsigned c) { return c >= 'a' && c <= 'z'; };
    while (i < length) {
        const unsigned c = static_cast<unsigned char>(text_[i]);
        // A byte of 0x80 or more is skipped together with its whole character, so a trail byte
        // equal to a bracket, semicolon or letter is never read as syntax.
        if (c >= 0x80) {
            i += CharacterLength(i);
        } else if (IsSpace(c)) {
            ++i;
        } else if (c == '(') {
            open.push_back(current);
            inNode = hasName = false;
            ++i;
        } else if (c == ')') {
            if (!open.empty()) {
                current = open.back();
                open.pop_back();
            }
            inNode = hasName = false;
            ++i;
        } else if (c == ';' && !open.empty()) {
            current = StartNode(current);
            inNode = true;
            hasName = false;
            ++i;
        } else if ((isUpper(c) || isLower(c)) && !open.empty()) {
            // A property name with no ; before it still opens a node of its own.
            if (!inNode) {
                current = StartNode(current);
                inNode = true;
            }
            name_.clear();
            // Lower-case letters are dropped from a name and only capitals kept, so "AddBlack"
            // reads as AB.
            while (i < length) {
                const unsigned d = static_cast<unsigned char>(text_[i]);
                if (isUpper(d))
                    name_ += static_cast<char>(d);
                else if (!isLower(d))
                    break;
                ++i;
            }
            hasName = !name_.empty();
        } else if (c == '[' && !open.empty()) {
            std::size_t j = i + 1;
            while (j < length) {
                const unsigned d = static_cast<unsigned char>(text_[j]);
                if (d == ']')
                    break;
                // A backslash skips itself and the character after it, so \] does not end the
                // value. The value is passed on with its backslashes still in it.
                j += d == '\\' ? 1 + (j + 1 < length ? CharacterLength(j + 1) : 1) : CharacterLength(j);
            }
            // An unclosed [ runs to the end of the text, marks the record cut off, and still
            // passes on its value.
            if (j >= length) {
                result_.cutOff = true;
                j = length;
            }
            // A value is passed on only if a name came before it in this node. hasName stays set,
            // so every value of AB[aa][bb] reaches AddValue.
            if (hasName && inNode)
                AddValue(text_.substr(i + 1, j - (i + 1)));
            i = j + 1;
        } else {
            ++i;
        }
    }
    // Parentheses still open at the end also mark the record cut off.
    if (!open.empty())
        result_.cutOff = true;
    EndGame();
    return std::move(result_);
}

} // namespace

std::pair<int, int> BoardSizeFrom(std::string_view value, bool present)
{
    // With no SZ, or with a value that does not parse or lies outside 1 to 52, the board is 19 by
    // 19. For example, "19:13" gives (19, 13) and " 9 " gives (9, 9).
    if (!present)
        return {19, 19};
    // /^\s*(\d{1,9})\s*(?::\s*(\d{1,9})\s*)?$/
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < value.size() && IsSpace(static_cast<unsigned char>(value[i])))
            ++i;
    };
    const auto number = [&]() -> long {
        const std::size_t start = i;
        long n = 0;
        // Reading stops at ten digits so n stays small; a tenth digit makes the number fail, so
        // "1234567890" gives the default.
        while (i < value.size() && value[i] >= '0' && value[i] <= '9' && i - start < 10) {
            n = n * 10 + (value[i] - '0');
            ++i;
        }
        const std::size_t digits = i - start;
        return digits >= 1 && digits <= 9 ? n : -1;
    };
    skipSpace();
    const long width = number();
    if (width < 0)
        return {19, 19};
    skipSpace();
    long height = width;
    if (i < value.size() && value[i] == ':') {
        ++i;
        skipSpace();
        height = number();
        if (height < 0)
            return {19, 19};
        skipSpace();
    }
    // Anything left after the numbers, as in "19x19", gives the default.
    if (i != value.size())
        return {19, 19};
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return {19, 19};
    return {static_cast<int>(width), static_cast<int>(height)};
}

RecordSummary ReadGames(std::string_view text, BytePairing pairing, ShownPosition shown)
{
    // Each call reads with a fresh Reader, so no state carries over from one record to the next.
    return Reader(text, pairing, shown).Read();
}
