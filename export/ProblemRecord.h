#pragma once

#include <string>
#include <string_view>

// Whether a record is a Go problem, and how it marks its answers: the rules the board
// page solves it by, read here so that the programs can say which marks they found and
// warn when no line is marked right. The record's first game is read (moves, set-up
// stones, comments and the marks TE, BM, DO, GB, GW, WV) as the board page reads it: in one
// pass without recursion, from the raw bytes; words in comments are read in ASCII and in
// UTF-8 (a record in another encoding has its English words read alone).
enum ProblemMarks : unsigned {
    kMarkedByToken = 1,     // C[RIGHT] and its steering words
    kMarkedByComment = 2,   // "Correct", "Wrong", 正解, 失敗, 정답, 错误...
    kMarkedByMove = 4,      // TE, BM, DO
    kMarkedByPosition = 8,  // GB, GW
    kMarkedWrongLines = 16, // WV
    kMainLineIsAnswer = 32, // no marks at all
};

struct ProblemReport {
    bool problem = false;
    unsigned marks = 0; // ProblemMarks found
    long ends = 0;      // ends of lines
    long rightEnds = 0; // ends of lines that are right
};

ProblemReport ReadProblem(std::string_view record);

// Whether the record's first game looks like a problem, from its first nodes alone (the
// site's index shows a problem's first position rather than its last, the answer).
bool LooksLikeProblem(std::string_view record);

// What the programs say about a problem record ("" for a game): the marks found, or a
// warning that no line is marked right.
std::string ProblemNote(const ProblemReport& report);
