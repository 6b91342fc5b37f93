#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the index needs to know about a record's text encoding, from its bytes alone.
//
// The board page decodes a record in the browser (byte-order mark, then CA[], then UTF-8,
// then the likeliest of the East Asian encodings) and reads its game trees from the
// decoded text. The index reads the game trees from the bytes instead, and leaves the
// decoding of its words to the same script in the browser. Two things follow:
//
// - The structure. In Shift-JIS, GBK and Big5 the second byte of a character may be "\" or
//   "]"; read as bytes, that would escape or end a value the text does not. So the reader
//   pairs the bytes as the record's likeliest double-byte encoding would.
// - The evidence. A record that is UTF-8 (all of it, by its byte-order mark, by its CA[]
//   or by being valid and plausible) has its words written as text. Any other has them written as bytes,
//   with `evidence`: what the browser's detection needs to pick the same encoding as the
//   board page would (the byte-order mark, the CA[] value, and a sample of the record's
//   bytes beyond ASCII), so that its words read the same in the index as on the board page.
enum class BytePairing {
    None,      // every byte stands alone (UTF-8, single-byte text): ASCII never hides in a character
    ShiftJis,  // 81-9F and E0-FC lead two-byte characters; A1-DF are half-width kana
    DoubleByte // 81-FE lead two-byte characters (GBK, GB18030, Big5, EUC-KR)
};

struct RecordBytes {
    std::string text; // the bytes to read: UTF-16 converted to UTF-8, a UTF-8 byte-order mark taken off
    BytePairing pairing = BytePairing::None;
    bool plainUtf8 = false; // the words are UTF-8 and can be written as text
    std::string evidence;   // when not plain: what the browser's detection reads (see above)
};

RecordBytes ExamineRecordBytes(std::string_view bytes);

// Pieces, exposed for their tests.
bool IsValidUtf8(std::string_view bytes);
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian); // unpaired surrogates become U+FFFD
// The first CA[] value, read as the board page reads it (ASCII, at most 64 bytes), or
// nothing (has = false).
struct DeclaredLabel {
    bool has = false;
    std::string value;
};
DeclaredLabel FindDeclaredLabel(std::string_view bytes);

// The encodings a CA[] value may name, as the index pairs their bytes (names compared
// lower-case without blanks, "-" and "_"); nothing for a name it does not know, whose
// record's bytes are then weighed.
struct LabelledEncoding {
    BytePairing pairing = BytePairing::None;
    bool utf8 = false;
};
std::optional<LabelledEncoding> EncodingOfLabel(std::string_view label);
std::vector<std::string_view> EncodingLabels(); // the names it knows, in that form
