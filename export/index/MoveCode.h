#pragma once

#include <string>
#include <string_view>
#include <vector>

// A game's main line as the position search reads it: every change to the board, node by
// node, in text of ASCII alone (for a JSON string), short enough to be written for every
// game of a site:
//   POINT    two letters, column then row, a-z then A-Z (as SGF writes points)
//   MOVE     ["!"] (POINT | "-") [DIGIT...]
//            a stone of the colour expected (the other colour than the last move's,
//            Black first), "!" the other one; "-" a pass (or a move off the board);
//            a digit for each chain the move took off the board, by where it touched
//            the stone played: 0 left, 1 right, 2 above, 3 below, 4 the stone's own
//   SETUP    ("[" | "{") (("+" | "=" | "_") POINT...)... "]"
//            the points that a node's setup changed, to black (+), white (=) or empty
//            (_); "{" when the same node's move follows, "[" when the node has none
//   REPEAT   "(" NODES ")" COUNT "."
//            the nodes NODES, COUNT times over (COUNT in decimal digits): a ko fought for
//            hundreds of moves, passes by the dozen, are written once
// The position after each node is the one a board page shows at that node. The rules
// are not played again to read it: a search follows the points it looks at, and only a
// capture (a few in a game) has its chain looked for.
class MoveCodeWriter {
public:
    // A node's setup: `sign` 1 black, -1 white, 0 empty, at a point whose colour it changes.
    void SetupPoint(int x, int y, int sign);
    // Ends a node's setup; `moveFollows` whether the node also plays a move.
    void EndSetup(bool moveFollows);
    // A move of `sign` at (x, y), or a pass when `pass`, and the chains it took off
    // (GoBoard::TakenChains).
    void Move(int sign, bool pass, int x, int y, const std::vector<int>& takenChains);

    // The code, its runs of repeats written as REPEAT.
    std::string Code() const;

private:
    std::string code_;
    std::vector<std::size_t> nodeStarts_; // where each node's text starts in code_
    bool setupStartedNode_ = false;       // the node's move follows its setup's text
    std::string setup_;
    int setupSign_ = 2; // the colour the setup's last group is of (2: none yet)
    int lastMove_ = -1; // the last move's colour (-1 white: Black comes first)
};

// The code with its repeats written out: what MoveCodeReader reads. Nothing when it
// would come to more than `limit` bytes (a damaged file).
std::string UnpackedCode(std::string_view code, std::size_t limit = std::size_t{1} << 26);

// One node of a code, read back: what it changed, in order.
struct CodeChange {
    int point;  // y * width + x
    int value;  // 1 black, 2 white, 0 empty
    int before; // the point's value before
};

struct CodeNode {
    bool move = false;  // the node plays a move (a pass too)
    int moveSign = 0;   // 1 black, 2 white
    int movePoint = -1; // -1 for a pass
    std::vector<CodeChange> changes;
};

// Reads a code node by node, keeping the board; false at its end or at bytes that are no
// code (a damaged data file reads as a game that stops there).
class MoveCodeReader {
public:
    MoveCodeReader(std::string_view code, int width, int height);
    bool Next(CodeNode& node);

private:
    bool Point(int& point);
    void Change(CodeNode& node, int point, int value);
    void TakeChain(CodeNode& node, int start);

    std::string code_;
    std::size_t at_ = 0;
    int width_, height_;
    int lastMove_ = 2;
    std::vector<signed char> board_;
    std::vector<int> chain_;
};
