#pragma once

#include <cstdint>
#include <vector>

// A Go board of up to 52 by 52 points, as the board page plays a record on it: a stone
// may be put on any point (also an occupied one, as records sometimes do); the opponent's
// chains left without a liberty are taken off, and when none is, a chain of the mover's
// own left without one is taken off (suicide). Ko is not enforced: the record decides.
class GoBoard {
public:
    GoBoard(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // 1 black, -1 white, 0 empty.
    int At(int x, int y) const { return points_[Index(x, y)]; }
    void Set(int x, int y, int sign) { points_[Index(x, y)] = static_cast<std::int8_t>(sign); }

    // Plays a stone of `sign` at (x, y); a point off the board changes nothing.
    void Play(int sign, int x, int y);
    // The chains that the last Play took off the board, each by where it touched the
    // stone played: 0 left, 1 right, 2 above, 3 below, 4 the stone's own chain.
    const std::vector<int>& TakenChains() const { return takenChains_; }

private:
    int Index(int x, int y) const { return y * width_ + x; }
    // Takes off the chain at `start` when it has no liberty; whether it did.
    bool RemoveIfDead(int start);

    int width_, height_;
    std::vector<std::int8_t> points_;
    std::vector<std::uint32_t> seen_; // marks of the current search, by generation
    std::uint32_t generation_ = 0;
    std::vector<int> chain_;
    std::vector<int> takenChains_;
};
