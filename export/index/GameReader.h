#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "export/index/RecordBytes.h"

// What the index shows of one game of a record: its information, as raw property values
// (escapes still in, bytes as the record has them), how many moves its main line plays,
// and the position at its end (or at its start).
//
// The record is read as the board page reads it: game trees in one pass without
// recursion; text outside them, a stray "]" and the lower-case letters of old property
// names ("AddBlack") passed over; a value cut off by the end of the record taken as it
// stands. The main line follows the first child of every node. A node's setup (AE, then AB,
// then AW) comes before its move; a move that is no point of the board is a pass.
enum class InfoField { PB, BR, PW, WR, DT, EV, RO, RE, KM, HA, PC, Count };

struct GameSummary {
    std::array<std::string, static_cast<std::size_t>(InfoField::Count)> info;
    int width = 19, height = 19;
    long moves = 0;                    // nodes of the main line that play a move (passes included)
    std::vector<signed char> position; // width * height, row by row: 1 black, -1 white, 0 empty
    std::string moveCode;              // the main line's changes for the position search (MoveCode.h)
};

struct RecordSummary {
    std::vector<GameSummary> games;
    bool cutOff = false; // the record ends inside a value or an open game tree
};

enum class ShownPosition { Last, First };

RecordSummary ReadGames(std::string_view text, BytePairing pairing, ShownPosition shown);

// The board's width and height from SZ as the board page takes them: 1 to 52 on a side,
// else 19 by 19.
std::pair<int, int> BoardSizeFrom(std::string_view value, bool present);
