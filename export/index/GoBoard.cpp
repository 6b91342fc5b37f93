/*
 * Keeps a grid of signed points and takes captured chains off it with an iterative flood fill.
 * Play sets the point and tests each neighbouring chain of the other colour with RemoveIfDead.
 * Only when none was taken does it test the mover's own chain. TakenChains lists the sides that
 * lost a chain, and seen_ is stamped by generation so that no search has to clear it.
 */
#include "export/index/GoBoard.h"

GoBoard::GoBoard(int width, int height)
    : width_(width), height_(height), points_(static_cast<std::size_t>(width * height), 0),
      seen_(static_cast<std::size_t>(width * height), 0)
{
}

bool GoBoard::RemoveIfDead(int start)
{
    const int sign = points_[start];
    // A new generation makes every older mark stale, so seen_ needs no clearing before the search.
    ++generation_;
    chain_.assign(1, start);
    seen_[start] = generation_;
    for (std::size_t k = 0; k < chain_.size(); ++k) {
        const int p = chain_[k];
        const int x = p % width_, y = p / width_;
        const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : around) {
            if (!Has(n[0], n[1]))
                continue;
            const int q = Index(n[0], n[1]);
            if (points_[q] == 0)
                return false; // a liberty: the chain lives
            if (points_[q] == sign && seen_[q] != generation_) {
                seen_[q] = generation_;
                chain_.push_back(q);
            }
        }
    }
    for (int p : chain_)
        points_[p] = 0;
    return true;
}

void GoBoard::Play(int sign, int x, int y)
{
    takenChains_.clear();
    if (sign == 0 || !Has(x, y))
        return;
    sign = sign > 0 ? 1 : -1;
    const int at = Index(x, y);
    points_[at] = static_cast<std::int8_t>(sign);
    bool captured = false;
    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (int side = 0; side < 4; ++side) {
        const auto& n = around[side];
        // A chain that touches the stone on two sides is taken at the first; its points are then
        // empty, so it is listed once.
        if (Has(n[0], n[1]) && points_[Index(n[0], n[1])] == -sign && RemoveIfDead(Index(n[0], n[1]))) {
            captured = true;
            takenChains_.push_back(side);
        }
    }
    if (!captured && RemoveIfDead(at))
        takenChains_.push_back(4);
}
