#pragma once

#include <cmath>

// The next tab stop after `x`, `tab` apart (an x on a stop goes on to the next one).
inline double NextTabStop(double x, double tab)
{
    return (std::floor(x / tab + 1e-6) + 1) * tab;
}

// Where a piece of a line ends, given where it starts. Without tabs it ends `before`
// further on. With tabs, its first tab goes to the tab stop after `before` from its
// start, and from there on nothing depends on where it started: it ends `after` past that
// stop. So a piece is measured once, wherever an edit before it moves it.
struct LineAdvance {
    double before = 0, after = 0;
    bool tabs = false;

    double End(double x, double tab) const { return tabs ? NextTabStop(x + before, tab) + after : x + before; }
};
