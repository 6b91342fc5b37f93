/*
 * Builds the JSON pieces of an index entry. RecordPartsFromBytes examines the bytes and reads the
 * games with ReadGames. It then writes each game's info words, counts and PositionCode into the
 * index part, and its size and moveCode into the search part. Words go through JsonText when the
 * record is plain UTF-8, else JsonBytes. Both escape through AppendAscii, and IndexEntryHead puts
 * the name and its percent-encoded address in front of a part.
 */
#include "export/index/IndexEntry.h"

#include "export/Utf8Sequence.h"
#include "export/index/RecordBytes.h"

namespace {

// Digit values 0 to 63, in the URL-safe base64 order.
constexpr std::string_view kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view kHex = "0123456789ABCDEF";

void AppendEscaped(std::string& out, unsigned c)
{
    out += "\\u00";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// A character of a JSON string below U+0080, escaped where JSON or the page needs it.
void AppendAscii(std::string& out, unsigned c)
{
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == '\n') {
        out += "\\n";
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\t') {
        out += "\\t";
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
        // Control characters, DEL, and the characters that could close or open markup around a
        // script element.
        AppendEscaped(out, c);
    } else {
        out += static_cast<char>(c);
    }
}

} // namespace

std::string ValidUtf8(std::string_view bytes)
{
    // Most names are already valid, and they are returned without the byte-by-byte pass.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = ValidUtf8SequenceLength(bytes.substr(i)); length > 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // Each byte that starts no valid sequence becomes one U+FFFD (these three bytes), so
            // two stray bytes give two replacement characters.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::string JsonText(std::string_view utf8)
{
    std::string out = "\"";
    // Bytes of 0x80 and up are copied as they are, so the input must already be valid UTF-8;
    // IndexEntryHead passes it through ValidUtf8 first.
    for (char ch : utf8) {
        const unsigned c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            out += ch;
        else
            AppendAscii(out, c);
    }
    out += '"';
    return out;
}

std::string JsonBytes(std::string_view bytes)
{
    std::string out = "\"";
    for (char ch : bytes) {
        const unsigned c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            AppendAscii(out, c);
        } else { // U+0080-U+00FF in UTF-8
            // The byte 0xE9 becomes C3 A9, the UTF-8 of U+00E9: 0xC0 | 3 and 0x80 | 0x29.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out += '"';
    return out;
}

std::string PercentEncoded(std::string_view bytes)
{
    std::string out;
    for (char ch : bytes) {
        const unsigned c = static_cast<unsigned char>(ch);
        // These are the unreserved characters of URI syntax; everything else is escaped byte by
        // byte, so a space becomes %20 and the bytes C3 A9 become %C3%A9.
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PositionCode(const GameSummary& game)
{
    std::string code;
    const std::size_t points = game.position.size();
    // 3^11 = 177147 is below 2^18 = 262144, so eleven points always fit in three 6-bit digits.
    for (std::size_t start = 0; start < points; start += 11) {
        unsigned value = 0, weight = 1;
        for (std::size_t k = start; k < start + 11; ++k, weight *= 3) {
            // The last group is padded with empty points.
            if (k >= points)
                continue;
            const int sign = game.position[k];
            // A group that starts black, white, then all empty is 1 + 2*3 = 7, written "AAH".
            value += weight * (sign > 0 ? 1u : sign < 0 ? 2u : 0u);
        }
        code += kBase64Url[value >> 12 & 63];
        code += kBase64Url[value >> 6 & 63];
        code += kBase64Url[value & 63];
    }
    // Only an all-empty group gives "AAA", so only trailing empty rows are dropped; an empty board
    // gives "".
    while (code.size() >= 3 && code.compare(code.size() - 3, 3, "AAA") == 0)
        code.resize(code.size() - 3);
    return code;
}

RecordParts RecordPartsFromBytes(std::string_view bytes, ShownPosition shown, bool problem)
{
    const RecordBytes record = ExamineRecordBytes(bytes);
    // A problem always shows its first position, whatever `shown` asks.
    const RecordSummary summary = ReadGames(record.text, record.pairing, problem ? ShownPosition::First : shown);
    // A record with no game gets the problem word in the index part and an empty list in the
    // search part.
    if (summary.games.empty())
        return {"\"!nogame\"", "[]"};
    const auto word = [&](const std::string& value) { return record.plainUtf8 ? JsonText(value) : JsonBytes(value); };
    std::string part = record.plainUtf8 ? std::string("\"\"") : JsonBytes(record.evidence);
    part += summary.cutOff ? ",1,[" : ",0,[";
    std::string search = "[";
    bool firstGame = true;
    for (const GameSummary& game : summary.games) {
        part += firstGame ? "[" : ",[";
        search += firstGame ? "[" : ",[";
        firstGame = false;
        search += std::to_string(game.width) + ',' + std::to_string(game.height) + ",\"" + game.moveCode + "\"]";
        for (const std::string& value : game.info) {
            part += word(value);
            part += ',';
        }
        // After the eleven info words come MOVES, WIDTH and HEIGHT, in that order, as the format
        // fixes them.
        for (const long number : {game.moves, static_cast<long>(game.width), static_cast<long>(game.height)}) {
            part += std::to_string(number);
            part += ',';
        }
        part += '"';
        part += PositionCode(game);
        part += problem ? "\",1]" : "\"]";
    }
    part += ']';
    search += ']';
    return {std::move(part), std::move(search)};
}

std::string RecordPartFromBytes(std::string_view bytes, ShownPosition shown, bool problem)
{
    // The search part is read too and then dropped.
    return RecordPartsFromBytes(bytes, shown, problem).index;
}

std::string IndexEntryHead(std::string_view utf8Name, std::string_view nameBytesForAddress, bool hasBoardPage)
{
    std::string head = "[";
    head += JsonText(ValidUtf8(utf8Name));
    head += ",\"";
    head += PercentEncoded(nameBytesForAddress);
    head += "\",";
    head += hasBoardPage ? "1," : "0,";
    return head;
}

std::string IndexEntry(std::string_view utf8Name, std::string_view nameBytesForAddress, bool hasBoardPage,
                       std::string_view recordPart)
{
    std::string entry = IndexEntryHead(utf8Name, nameBytesForAddress, hasBoardPage);
    entry.append(recordPart);
    entry += ']';
    return entry;
}
