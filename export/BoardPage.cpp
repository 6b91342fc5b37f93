#include "export/BoardPage.h"

#include <algorithm>
#include <array>
#include <string>

#include "export/PageTemplate.h"
#include "export/SystemText.h"

namespace {

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends the base64 of `bytes` to `text`, with its padding.
void AppendBase64(std::string& text, std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        text += kBase64Alphabet[group >> 18 & 63];
        text += kBase64Alphabet[group >> 12 & 63];
        text += kBase64Alphabet[group >> 6 & 63];
        text += kBase64Alphabet[group & 63];
    }
    if (const std::size_t left = bytes.size() - i; left > 0) {
        const unsigned group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0u);
        text += kBase64Alphabet[group >> 18 & 63];
        text += kBase64Alphabet[group >> 12 & 63];
        text += left == 2 ? kBase64Alphabet[group >> 6 & 63] : '=';
        text += '=';
    }
}

// The record in base64, in pieces of whole groups of three bytes.
void WriteBase64(ByteSink& out, std::string_view bytes)
{
    constexpr std::size_t kPiece = 3 * 64 * 1024;
    std::string text;
    text.reserve(kPiece / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        text.clear();
        AppendBase64(text, bytes.substr(at, kPiece));
        out.Write(text);
    }
}

std::string EscapedTitle(std::string_view baseName)
{
    std::string title;
    for (char c : Utf8FromSystemText(baseName)) {
        switch (c) {
        case '&': title += "&amp;"; break;
        case '<': title += "&lt;"; break;
        case '>': title += "&gt;"; break;
        case '"': title += "&quot;"; break;
        case '\'': title += "&#39;"; break;
        default: title += c;
        }
    }
    return title;
}

} // namespace

std::size_t RecordHeadLength(std::string_view record)
{
    if (record.size() <= kRecordHeadBytes)
        return record.size();
    // The page's first view decodes the first part alone, so it ends where a character
    // starts in every encoding a record may be in: after two ASCII bytes in a row (no lead
    // byte of UTF-8, Shift-JIS, EUC, GBK, GB18030 or Big5 is below 0x80, so the second is a
    // character of its own), at an even offset (UTF-16's units), and after neither an
    // escape (ISO-2022-JP's) nor a backslash (which escapes the next character in SGF).
    const auto plain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && byte != 0x1B && byte != '\\';
    };
    static_assert(kRecordHeadBytes % 2 == 0);
    for (std::size_t at = kRecordHeadBytes; at >= kRecordHeadBytes / 2; at -= 2) {
        if (plain(record[at - 1]) && plain(record[at - 2]))
            return at;
    }
    return kRecordHeadBytes; // none in the last half: the page reads the whole record next anyway
}

std::string Base64(std::string_view bytes)
{
    std::string text;
    AppendBase64(text, bytes);
    return text;
}

bool IsHexColour(std::string_view colour)
{
    return colour.size() == 6 && std::all_of(colour.begin(), colour.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

void WriteBoardPage(ByteSink& out, std::string_view pageTemplate, std::string_view baseName, std::string_view colour,
                    std::string_view record, ViewerLanguage language)
{
    FillPageTemplate(out, pageTemplate, [&](ByteSink& part, std::string_view name) {
        if (name == "TITLE")
            part.Write(EscapedTitle(baseName));
        else if (name == "LANG")
            part.Write(language == ViewerLanguage::Japanese ? "ja" : "en");
        else if (name == "COLOUR")
            part.Write(IsHexColour(colour) ? colour : std::string_view{});
        else if (name == "RECORD_LENGTH")
            part.Write(std::to_string(record.size()));
        else if (name == "RECORD_HEAD")
            WriteBase64(part, record.substr(0, RecordHeadLength(record)));
        else if (name == "RECORD")
            WriteBase64(part, record.substr(RecordHeadLength(record)));
        else
            return false;
        return true;
    });
}

std::string ComposeBoardPage(std::string_view pageTemplate, std::string_view baseName, std::string_view colour,
                             std::string_view record, ViewerLanguage language)
{
    StringSink sink;
    WriteBoardPage(sink, pageTemplate, baseName, colour, record, language);
    return std::move(sink.text);
}
