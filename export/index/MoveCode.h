#pragma once

#include <string>
#include <string_view>
#include <vector>

// A game's main line as the position search reads it: every change to the board, node by
// node, with the stones each move takes off written out, so that a search follows the
// points it looks at without playing the rules again. Text of ASCII alone, for a JSON
// string:
//   POINT    two letters, column then row, a-z then A-Z (as SGF writes points)
//   MOVE     ["!"] (POINT | "-") ["(" POINT... ")"]
//            a stone of the colour expected (the other colour than the last move's,
//            Black first), "!" the other one; "-" a pass (or a move off the board);
//            "(...)" the points that the move took off the board, its own stone too
//            when it took itself off
//   SETUP    ("[" | "{") (("+" | "=" | "_") POINT...)... "]"
//            the points that a node's setup changed, to black (+), white (=) or empty
//            (_); "{" when the same node's move follows, "[" when the node has none
// The position after each node is the one a board page shows at that node.
class MoveCodeWriter {
public:
    // A node's setup: `sign` 1 black, -1 white, 0 empty, at a point whose colour it changes.
    void SetupPoint(int x, int y, int sign);
    // Ends a node's setup; `moveFollows` whether the node also plays a move.
    void EndSetup(bool moveFollows);
    // A move of `sign` at (x, y), or a pass when `pass`, and the points it took off.
    void Move(int sign, bool pass, int x, int y, const std::vector<int>& takenOff, int width);

    const std::string& Code() const { return code_; }

private:
    std::string code_;
    std::string setup_;
    int setupSign_ = 2; // the colour the setup's last group is of (2: none yet)
    int lastMove_ = -1; // the last move's colour (-1 white: Black comes first)
};

// One node of a code, read back: what it changed, in order.
struct CodeChange {
    int point; // y * width + x
    int value; // 1 black, 2 white, 0 empty
};

struct CodeNode {
    bool move = false;      // the node plays a move (a pass too)
    int moveSign = 0;       // 1 black, 2 white
    int movePoint = -1;     // -1 for a pass
    std::vector<CodeChange> changes;
};

// Reads a code node by node; false at its end or at bytes that are no code (a damaged
// data file reads as a game that stops there).
class MoveCodeReader {
public:
    MoveCodeReader(std::string_view code, int width, int height) : code_(code), width_(width), height_(height) {}
    bool Next(CodeNode& node);

private:
    bool Point(int& point);

    std::string_view code_;
    std::size_t at_ = 0;
    int width_, height_;
    int lastMove_ = 2;
};
