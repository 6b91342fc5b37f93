#pragma once

#include <string>
#include <string_view>

#include "export/index/GameReader.h"

// What the index page holds of one record file, as JSON: the part that depends on the
// record's bytes alone (and so can be kept between runs), and the whole entry.
//
// The record's part is one of
//   "EVIDENCE",CUTOFF,[GAME,...]   EVIDENCE "" when the words are UTF-8 text, else what the
//                                  page's encoding detection reads (see RecordBytes.h), and
//                                  then each word is its bytes, one character U+0000-U+00FF
//                                  a byte; CUTOFF 1 when the record ends inside a value or
//                                  an open game tree
//   "!PROBLEM"                     a record with no game to show: "!nogame"
// and a GAME is
//   [PB,BR,PW,WR,DT,EV,RO,RE,KM,HA,PC,MOVES,WIDTH,HEIGHT,"POSITION"]
// followed by ,1 in a problem's record (`problem`), whose POSITION is its first: the
// last is the answer. The words as raw property values (escapes still in: the page resolves them as the
// board page does). POSITION is the board row by row, each point 0 empty, 1 black,
// 2 white, eleven points a group read as a number in base 3 (the first point lowest),
// each group three base64url digits, most significant first; empty groups at the end are
// left out.
//
// The whole entry is ["NAME","HREF",LINK,RECORD'S PART]: NAME the file's name without
// ".sgf" as UTF-8 text, HREF the same percent-encoded for an address, LINK 1 when the game
// has a board page (HTML/Board/NAME.htm), 0 when the index links to the record itself.
// A record that cannot be read has the part "!unreadable".
//
// Text inside strings never holds "<" (written \u003c), so the JSON can stand in a script
// element of the page.
std::string RecordPartFromBytes(std::string_view bytes, ShownPosition shown, bool problem = false);

// The record's part of the index and of the position search's data, read in one pass.
// The search's part is [[WIDTH,HEIGHT,"CODE"],...], a game each as in the index part
// (CODE as MoveCode.h writes it); [] for a record with no game.
struct RecordParts {
    std::string index;
    std::string search;
};
RecordParts RecordPartsFromBytes(std::string_view bytes, ShownPosition shown, bool problem = false);
std::string IndexEntry(std::string_view utf8Name, std::string_view nameBytesForAddress, bool hasBoardPage,
                       std::string_view recordPart);
// The entry up to its record's part: ["NAME","HREF",LINK,
std::string IndexEntryHead(std::string_view utf8Name, std::string_view nameBytesForAddress, bool hasBoardPage);

// Pieces, exposed for their tests.
std::string PositionCode(const GameSummary& game);
std::string PercentEncoded(std::string_view bytes);
std::string JsonText(std::string_view utf8);   // a JSON string of UTF-8 text, quotes included
std::string JsonBytes(std::string_view bytes); // a JSON string of bytes, one character each
std::string ValidUtf8(std::string_view bytes); // bytes that are not valid UTF-8 as U+FFFD
