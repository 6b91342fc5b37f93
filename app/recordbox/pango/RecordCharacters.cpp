/*
 * Reads the record's bytes as code points and gives the facts other code asks about them: the code
 * point at a byte (-1 for a byte that is no text), the word class of a code point for word breaks,
 * the short name of a control byte, and a copy of the text that can be shown, with controls as
 * pictures. The only shared data is the constant table of kana marks; each function works on its
 * arguments alone.
 */
#include "app/recordbox/pango/RecordCharacters.h"

#include <glib.h>

#include "app/recordbox/pango/RecordText.h"

namespace {

// Kana marks that belong to both kana scripts, which script data leaves to neither: the
// words they are in are those of GTK's word breaks.
struct SharedKana {
    long codePoint;
    WordClass wordClass;
};
// Searched before the general category, so these marks get the class listed here whatever their
// script.
constexpr SharedKana kSharedKana[] = {
    {0x309B, WordClass::Hiragana}, {0x309C, WordClass::Hiragana}, // the spacing voicing marks
    {0x30FC, WordClass::Katakana}, {0xFF70, WordClass::Katakana}, // the prolonged sound marks
    {0xFF9E, WordClass::Katakana}, {0xFF9F, WordClass::Katakana}, // the half-width voicing marks
};

} // namespace

long CodePointAt(std::string_view bytes, std::size_t at)
{
    const std::size_t length = CharacterLength(bytes, at);
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    // A one-byte character at or above 0x80 is a stray byte, told apart by -1.
    if (length == 1)
        return lead < 0x80 ? lead : -1;
    // The lead keeps its low 7 - length bits and each continuation adds six: E3 81 82 gives 0xE3 &
    // 0x0F = 3, then 3 << 6 | 1 = 0xC1, then 0xC1 << 6 | 2 = 0x3042.
    long code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    return code;
}

WordClass WordClassOf(long codePoint)
{
    if (codePoint == ' ' || codePoint == '\t')
        return WordClass::Blank;
    if (codePoint == '\r' || codePoint == '\n')
        return WordClass::Break;
    if (codePoint < 0)
        return WordClass::Letter; // a stray byte, as the text around it
    if (codePoint < 0x80) {
        const long c = codePoint;
        // OR-ing 0x20 folds upper case into lower ('A' 0x41 becomes 'a' 0x61), so one range test
        // covers both.
        const bool letter = c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
        return letter ? WordClass::Letter : WordClass::Mark;
    }
    const auto c = static_cast<gunichar>(codePoint);
    for (const SharedKana& kana : kSharedKana)
        if (kana.codePoint == codePoint)
            return kana.wordClass;
    switch (g_unichar_type(c)) {
    case G_UNICODE_SPACE_SEPARATOR: return WordClass::Blank;
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_CONNECT_PUNCTUATION: break;
    // Punctuation, symbols and other categories are marks, except zero-width space, which is a
    // blank.
    default: return g_unichar_break_type(c) == G_UNICODE_BREAK_ZERO_WIDTH_SPACE ? WordClass::Blank : WordClass::Mark;
    }
    // Letters, numbers and marks in Han or kana get their own class, so a change of script ends a
    // word.
    switch (g_unichar_get_script(c)) {
    case G_UNICODE_SCRIPT_HAN: return WordClass::Ideograph;
    case G_UNICODE_SCRIPT_HIRAGANA: return WordClass::Hiragana;
    case G_UNICODE_SCRIPT_KATAKANA: return WordClass::Katakana;
    default: return WordClass::Letter;
    }
}

const char* ControlName(unsigned char byte)
{
    // Indexed by the byte, 0x00 to 0x1F; tab (9), LF (10) and CR (13) have no name and give
    // nullptr.
    static constexpr const char* kNames[] = {
        "NUL", "SOH", "STX",   "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  nullptr, nullptr,
        "VT",  "FF",  nullptr, "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4",   "NAK",
        "SYN", "ETB", "CAN",   "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
    };
    if (byte == 0x7F)
        return "DEL";
    return byte < 0x20 ? kNames[byte] : nullptr;
}

std::string TextWithPictures(std::string_view bytes)
{
    constexpr std::string_view kept = "\t\r\n";
    const auto append = [](std::string& out, unsigned codePoint) { // three bytes: U+0800 to U+FFFF
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    };
    std::string text;
    // Only a guess: a replaced byte grows to three.
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharacterLength(bytes, i);
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (length > 1)
            text.append(bytes.substr(i, length));
        else if ((c < 0x20 || c == 0x7F) && kept.find(static_cast<char>(c)) == std::string_view::npos)
            append(text, c == 0x7F ? 0x2421 : 0x2400 + c);
        else if (c >= 0x80)
            append(text, 0xFFFD);
        else
            text += static_cast<char>(c);
        i += length;
    }
    return text;
}
