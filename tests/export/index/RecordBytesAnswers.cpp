// The index's answers about encodings, for the test that holds them against the board
// page's (tests/board/encoding-agreement.test.mjs). Reads lines from standard input and
// answers each with one line:
//   labels         every CA[] name the index knows, tab-separated
//   label NAME     how the index reads a record whose CA[] is NAME
//   file PATH      how the index reads the record in PATH
// An answer is utf8 (its words are UTF-8 text), shiftjis or double (its bytes pair so),
// single (every byte stands alone) or unknown (a name the index does not know).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "export/index/RecordBytes.h"

namespace {

std::string PairingName(BytePairing pairing)
{
    switch (pairing) {
    case BytePairing::ShiftJis: return "shiftjis";
    case BytePairing::DoubleByte: return "double";
    case BytePairing::None: break;
    }
    return "single";
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (command == "labels") {
            std::string all;
            for (std::string_view label : EncodingLabels()) {
                if (!all.empty())
                    all += '\t';
                all += label;
            }
            std::cout << all << '\n';
        } else if (command == "label") {
            const std::optional<LabelledEncoding> known = EncodingOfLabel(argument);
            std::cout << (!known ? "unknown" : known->utf8 ? "utf8" : PairingName(known->pairing)) << '\n';
        } else if (command == "file") {
            std::ifstream in(argument, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const RecordBytes record = ExamineRecordBytes(bytes);
            std::cout << (!in.good() && !in.eof() ? "unreadable"
                          : record.plainUtf8      ? "utf8"
                                                  : PairingName(record.pairing))
                      << '\n';
        } else {
            std::cout << "unknown command\n";
        }
    }
    return 0;
}
