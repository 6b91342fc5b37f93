/*
 * Classifies the record's characters: it decodes the code point at a byte, tells whether it
 * extends the cluster before it or is a pictograph, sorts it into a word class, names control
 * bytes and turns bytes into text that can be shown. Each range table is searched by binary
 * search, so it must stay sorted by first code point with no overlaps. A lone byte of 0x80 or
 * above, which CharacterLength does not join into a longer character, is a stray byte: CodePointAt
 * gives it -1, WordClassOf a letter and TextWithPictures U+FFFD.
 */
#include "app/recordbox/RecordCharacters.h"

#include <algorithm>
#include <iterator>

#include "app/recordbox/RecordText.h"

namespace {

struct Range {
    long first, last;
};

// Characters of Unicode's Grapheme_Extend property (and the emoji modifiers), by the
// blocks that hold them; spacing marks of Indic scripts are left out.
constexpr Range kExtending[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902},
    {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200C, 0x200D}, {0x20D0, 0x20F0}, {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

constexpr Range kPictographs[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x2600, 0x27BF}, {0x2B00, 0x2BFF}, {0x1F000, 0x1FAFF},
};

template <std::size_t N>
bool In(const Range (&ranges)[N], long codePoint)
{
    // upper_bound finds the first range starting after the code point; only the range before it
    // can hold the code point, and does when the code point is not past its last. With {0x0300,
    // 0x036F} first, 0x0301 falls in it, and 0x02FF has no range before it.
    const auto after = std::upper_bound(std::begin(ranges), std::end(ranges), codePoint,
                                        [](long c, const Range& range) { return c < range.first; });
    return after != std::begin(ranges) && codePoint <= std::prev(after)->last;
}

struct ClassRange {
    long first, last;
    WordClass wordClass;
};

// Non-ASCII characters that are not letters of a word: Japanese, Chinese and Latin
// punctuation and symbols, and the three Japanese scripts. Anything else is a letter.
constexpr ClassRange kClasses[] = {
    {0x00A0, 0x00A0, WordClass::Blank},      {0x00A1, 0x00BF, WordClass::Mark},
    {0x00D7, 0x00D7, WordClass::Mark},       {0x00F7, 0x00F7, WordClass::Mark},
    {0x2000, 0x200B, WordClass::Blank},      {0x2010, 0x2BFF, WordClass::Mark},
    {0x3000, 0x3000, WordClass::Blank},      {0x3001, 0x3004, WordClass::Mark},
    {0x3005, 0x3007, WordClass::Ideograph},  {0x3008, 0x3020, WordClass::Mark},
    {0x3021, 0x3029, WordClass::Ideograph},  {0x3030, 0x303F, WordClass::Mark},
    {0x3041, 0x309F, WordClass::Hiragana},   {0x30A0, 0x30A0, WordClass::Mark},
    {0x30A1, 0x30FA, WordClass::Katakana},   {0x30FB, 0x30FB, WordClass::Mark},
    {0x30FC, 0x30FF, WordClass::Katakana},   {0x31F0, 0x31FF, WordClass::Katakana},
    {0x3400, 0x4DBF, WordClass::Ideograph},  {0x4E00, 0x9FFF, WordClass::Ideograph},
    {0xF900, 0xFAFF, WordClass::Ideograph},  {0xFE30, 0xFE4F, WordClass::Mark},
    {0xFF01, 0xFF0F, WordClass::Mark},       {0xFF1A, 0xFF20, WordClass::Mark},
    {0xFF3B, 0xFF40, WordClass::Mark},       {0xFF5B, 0xFF65, WordClass::Mark},
    {0xFF66, 0xFF9F, WordClass::Katakana},   {0x1F000, 0x1FAFF, WordClass::Mark},
    {0x20000, 0x3FFFF, WordClass::Ideograph},
};

} // namespace

long CodePointAt(std::string_view bytes, std::size_t at)
{
    const std::size_t length = CharacterLength(bytes, at);
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    if (length == 1)
        return lead < 0x80 ? lead : -1;
    // The lead byte keeps its low 7 - length bits (0x1F for two bytes, 0x0F for three, 0x07 for
    // four), and each following byte adds its low six bits: C3 A9 gives 0x03, then 0x03 << 6 |
    // 0x29 = 0xE9.
    long code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    return code;
}

bool ExtendsCluster(long codePoint)
{
    // The table starts at 0x0300, so ASCII, stray bytes (-1) and everything lower skip the search.
    return codePoint >= 0x0300 && In(kExtending, codePoint);
}

bool IsPictograph(long codePoint)
{
    return codePoint >= 0xA9 && In(kPictographs, codePoint);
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
        // (c | 0x20) folds capitals onto small letters: 'A' (0x41) becomes 'a' (0x61), while '@'
        // (0x40) becomes '`' (0x60), outside the range.
        const bool letter = c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
        return letter ? WordClass::Letter : WordClass::Mark;
    }
    const auto after = std::upper_bound(std::begin(kClasses), std::end(kClasses), codePoint,
                                        [](long c, const ClassRange& range) { return c < range.first; });
    if (after != std::begin(kClasses) && codePoint <= std::prev(after)->last)
        return std::prev(after)->wordClass;
    // A code point in no range, such as accented Latin, Greek or Cyrillic, is a letter.
    return WordClass::Letter;
}

const char* ControlName(unsigned char byte)
{
    // Indexed by the byte; tab, line feed and carriage return have no name and give null, as does
    // every byte from 0x20 to 0x7E and from 0x80 up.
    static constexpr const char* kNames[] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", nullptr, nullptr, "VT", "FF", nullptr, "SO", "SI",
        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
    };
    if (byte == 0x7F)
        return "DEL";
    return byte < 0x20 ? kNames[byte] : nullptr;
}

std::string TextWithPictures(std::string_view bytes, std::string_view kept)
{
    // Enough for every value passed here, the control pictures and U+FFFD: 0x1B gives U+241B, the
    // bytes E2 90 9B.
    const auto append = [](std::string& out, unsigned codePoint) { // three bytes: U+0800 to U+FFFF
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    };
    std::string text;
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
