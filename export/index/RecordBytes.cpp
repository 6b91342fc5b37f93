#include "export/index/RecordBytes.h"
#include "export/Utf8Sequence.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

unsigned Byte(std::string_view s, std::size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

bool IsLetter(unsigned b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The encodings a CA[] may name, by the pairing of their bytes. Names are compared
// lower-case, with blanks, "-" and "_" taken out.
struct LabelPairing {
    std::string_view label;
    BytePairing pairing;
    bool utf8;
};
constexpr std::array kLabels{
    LabelPairing{"utf8", BytePairing::None, true},
    LabelPairing{"unicode11utf8", BytePairing::None, true},
    LabelPairing{"unicode20utf8", BytePairing::None, true},
    LabelPairing{"xunicode20utf8", BytePairing::None, true},
    LabelPairing{"shiftjis", BytePairing::ShiftJis, false},
    LabelPairing{"sjis", BytePairing::ShiftJis, false},
    LabelPairing{"mskanji", BytePairing::ShiftJis, false},
    LabelPairing{"cp932", BytePairing::ShiftJis, false},
    LabelPairing{"ms932", BytePairing::ShiftJis, false},
    LabelPairing{"windows31j", BytePairing::ShiftJis, false},
    LabelPairing{"csshiftjis", BytePairing::ShiftJis, false},
    LabelPairing{"xsjis", BytePairing::ShiftJis, false},
    LabelPairing{"gb2312", BytePairing::DoubleByte, false},
    LabelPairing{"gbk", BytePairing::DoubleByte, false},
    LabelPairing{"xgbk", BytePairing::DoubleByte, false},
    LabelPairing{"gb18030", BytePairing::DoubleByte, false},
    LabelPairing{"gb180302000", BytePairing::DoubleByte, false},
    LabelPairing{"cp936", BytePairing::DoubleByte, false},
    LabelPairing{"ms936", BytePairing::DoubleByte, false},
    LabelPairing{"windows936", BytePairing::DoubleByte, false},
    LabelPairing{"euccn", BytePairing::DoubleByte, false},
    LabelPairing{"eucgb2312", BytePairing::DoubleByte, false},
    LabelPairing{"csgb2312", BytePairing::DoubleByte, false},
    LabelPairing{"chinese", BytePairing::DoubleByte, false},
    LabelPairing{"big5", BytePairing::DoubleByte, false},
    LabelPairing{"big5hkscs", BytePairing::DoubleByte, false},
    LabelPairing{"cnbig5", BytePairing::DoubleByte, false},
    LabelPairing{"csbig5", BytePairing::DoubleByte, false},
    LabelPairing{"xxbig5", BytePairing::DoubleByte, false},
    LabelPairing{"cp950", BytePairing::DoubleByte, false},
    LabelPairing{"euckr", BytePairing::DoubleByte, false},
    LabelPairing{"cp949", BytePairing::DoubleByte, false},
    LabelPairing{"uhc", BytePairing::DoubleByte, false},
    LabelPairing{"windows949", BytePairing::DoubleByte, false},
    LabelPairing{"ksc56011987", BytePairing::DoubleByte, false},
    // Known to browsers, with every byte standing alone.
    LabelPairing{"eucjp", BytePairing::None, false},
    LabelPairing{"iso2022jp", BytePairing::None, false},
    LabelPairing{"latin1", BytePairing::None, false},
    LabelPairing{"iso88591", BytePairing::None, false},
    LabelPairing{"cp1252", BytePairing::None, false},
    LabelPairing{"windows1252", BytePairing::None, false},
    LabelPairing{"usascii", BytePairing::None, false},
    LabelPairing{"ascii", BytePairing::None, false},
};

const LabelPairing* KnownLabel(std::string_view value)
{
    std::string key;
    for (char c : value) {
        const unsigned b = static_cast<unsigned char>(c);
        if (b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '-' || b == '_')
            continue;
        key += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
    }
    for (const LabelPairing& known : kLabels)
        if (known.label == key)
            return &known;
    return nullptr;
}

// Latin-1 text has its letters among ASCII ones, one at a time or two side by side (ção,
// Þó), where the double-byte encodings write runs of bytes over 0x7F or use 0x81-0x9F as
// lead bytes. (Two high bytes side by side hide no ASCII in either reading.)
bool LooksSingleByte(std::string_view bytes)
{
    const auto letter = [](unsigned b) { return b >= 0xC0 && b != 0xD7 && b != 0xF7; };
    bool high = false;
    unsigned previous = 0; // the byte before, when it was over 0x7F, and how many in a row
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = Byte(bytes, i);
        if (b < 0x80) {
            run = 0;
            continue;
        }
        if (run > 1 || (run == 1 && !(letter(previous) && letter(b))))
            return false;
        if (b >= 0x81 && b <= 0x9F && !(b >= 0x91 && b <= 0x97) && b != 0x85)
            return false;
        previous = b;
        ++run;
        high = true;
    }
    return high;
}

bool IsShiftJisLead(unsigned b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsShiftJisTrail(unsigned b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Shift-JIS by its structure, and Japanese rather than Chinese or Korean bytes read as
// runs of half-width katakana.
bool LooksShiftJis(std::string_view bytes)
{
    std::size_t wide = 0, halfWidthKana = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = Byte(bytes, i);
        if (b < 0x80)
            continue;
        if (b == 0x80) {
            ++wide;
        } else if (b >= 0xA1 && b <= 0xDF) {
            ++halfWidthKana;
        } else if (IsShiftJisLead(b) && i + 1 < bytes.size() && IsShiftJisTrail(Byte(bytes, i + 1))) {
            ++wide;
            ++i;
        } else {
            return false;
        }
    }
    return halfWidthKana <= wide;
}

bool PlausibleUtf8(std::string_view bytes);

BytePairing GuessPairing(std::string_view bytes)
{
    if ((IsValidUtf8(bytes) && PlausibleUtf8(bytes)) || LooksSingleByte(bytes))
        return BytePairing::None;
    return LooksShiftJis(bytes) ? BytePairing::ShiftJis : BytePairing::DoubleByte;
}

// Where a character starts, for a cut that splits none: in UTF-8 not on a continuation
// byte, in the double-byte encodings after a whole pair.
std::size_t CharacterBoundary(std::string_view bytes, std::size_t from, std::size_t at, BytePairing pairing)
{
    if (pairing == BytePairing::None) {
        while (at > from && Byte(bytes, at) >= 0x80 && Byte(bytes, at) <= 0xBF)
            --at;
        return at;
    }
    std::size_t i = from, last = from;
    while (i < at) {
        last = i;
        const unsigned b = Byte(bytes, i);
        const bool lead = pairing == BytePairing::ShiftJis ? IsShiftJisLead(b) : b >= 0x81 && b <= 0xFE;
        i += lead && i + 1 < bytes.size() ? 2 : 1;
    }
    return i == at ? at : last;
}

// The bytes beyond ASCII, each run with the few bytes after it (the second half of a
// character may be ASCII), runs apart by a line break; at most about `most` bytes, cut
// between characters. Reading it finds the encoding that reading the whole record finds,
// as long as the record's runs fit: between them the record has only ASCII.
std::string HighByteSample(std::string_view bytes, std::size_t most, BytePairing pairing)
{
    std::string sample;
    std::size_t i = 0;
    while (i < bytes.size() && sample.size() < most) {
        if (Byte(bytes, i) < 0x80) {
            ++i;
            continue;
        }
        std::size_t end = i, asciiAfter = 0;
        while (end < bytes.size() && asciiAfter < 4) {
            asciiAfter = Byte(bytes, end) < 0x80 ? asciiAfter + 1 : 0;
            ++end;
        }
        if (!sample.empty())
            sample += '\n';
        const std::size_t room = most > sample.size() ? most - sample.size() : 0;
        const bool cut = end - i > room;
        if (cut)
            end = CharacterBoundary(bytes, i, i + room, pairing);
        sample.append(bytes.substr(i, end - i));
        if (cut)
            break;
        i = end;
    }
    return sample;
}

constexpr std::size_t kMostSample = 192;

// Valid UTF-8 that reads as text rather than as a jumble of two-byte characters (the sign
// of double-byte text that happens to be valid UTF-8), as the board page judges it: any
// character of three bytes or more, or letters of one script among ASCII.
bool PlausibleUtf8(std::string_view bytes)
{
    unsigned scripts = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned lead = Byte(bytes, i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xE0)
            return true; // three bytes or more: no accident
        const unsigned c = (lead & 0x1F) << 6 | (Byte(bytes, i + 1) & 0x3F);
        i += 2;
        if (c < 0xA0 || (c >= 0x250 && c < 0x370) || c >= 0x700)
            return false;
        if (c >= 0xC0 && c < 0x250 && c != 0xD7 && c != 0xF7)
            scripts |= 1;
        else if (c >= 0x370 && c < 0x400)
            scripts |= 2;
        else if (c >= 0x400 && c < 0x530)
            scripts |= 4;
        else if (c >= 0x530 && c < 0x590)
            scripts |= 8;
        else if (c >= 0x590 && c < 0x600)
            scripts |= 16;
        else if (c >= 0x600)
            scripts |= 32;
    }
    return (scripts & (scripts - 1)) == 0;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0, length; i < bytes.size(); i += length)
        if ((length = ValidUtf8SequenceLength(bytes.substr(i))) == 0)
            return false;
    return true;
}

std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        return bigEndian ? Byte(bytes, i) << 8 | Byte(bytes, i + 1) : Byte(bytes, i + 1) << 8 | Byte(bytes, i);
    };
    const auto put = [&](std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    std::size_t i = 0;
    for (; i + 2 <= bytes.size(); i += 2) {
        const unsigned u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 4 <= bytes.size()) {
            const unsigned next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                put(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        put(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    if (i < bytes.size()) // an odd byte at the end
        put(0xFFFD);
    return out;
}

DeclaredLabel FindDeclaredLabel(std::string_view bytes)
{
    if (bytes.size() < 4)
        return {};
    const std::size_t limit = bytes.size() - 3;
    for (std::size_t i = 0; i < limit; ++i) {
        if (bytes[i] != 'C' || bytes[i + 1] != 'A')
            continue;
        if (i > 0 && IsLetter(Byte(bytes, i - 1)))
            continue;
        std::size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] == ' ' || bytes[j] == '\t' || bytes[j] == '\n' || bytes[j] == '\r'))
            ++j;
        if (j >= bytes.size() || bytes[j] != '[')
            continue;
        const std::size_t end = std::min(bytes.size(), j + 64);
        DeclaredLabel label{true, {}};
        for (std::size_t k = j + 1; k < end && bytes[k] != ']'; ++k)
            label.value += bytes[k];
        return label;
    }
    return {};
}

RecordBytes ExamineRecordBytes(std::string_view bytes)
{
    RecordBytes record;
    const auto starts = [&](std::initializer_list<unsigned> mark) {
        if (bytes.size() < mark.size())
            return false;
        std::size_t i = 0;
        for (unsigned b : mark)
            if (Byte(bytes, i++) != b)
                return false;
        return true;
    };
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        record.text = Utf8FromUtf16(bytes.substr(2), Byte(bytes, 0) == 0xFE);
        record.plainUtf8 = true;
        return record;
    }
    if (starts({0xEF, 0xBB, 0xBF})) {
        record.text = std::string(bytes.substr(3));
        record.plainUtf8 = IsValidUtf8(record.text);
        if (!record.plainUtf8)
            record.evidence = "\xEF\xBB\xBF";
        return record;
    }
    record.text = std::string(bytes);
    const DeclaredLabel label = FindDeclaredLabel(bytes);
    const LabelPairing* known = label.has ? KnownLabel(label.value) : nullptr;
    const bool valid = IsValidUtf8(bytes);
    if (valid && ((known && known->utf8) || (!label.has && PlausibleUtf8(bytes)))) {
        record.plainUtf8 = true;
        return record;
    }
    record.pairing = known ? known->pairing : GuessPairing(bytes);
    // The page weighs the bytes also where a CA[] names an encoding they are not valid in.
    if (label.has)
        record.evidence = "CA[" + label.value + "]";
    record.evidence += HighByteSample(bytes, kMostSample, record.pairing);
    return record;
}

std::vector<std::string_view> EncodingLabels()
{
    std::vector<std::string_view> labels;
    for (const LabelPairing& known : kLabels)
        labels.push_back(known.label);
    return labels;
}

std::optional<LabelledEncoding> EncodingOfLabel(std::string_view label)
{
    if (const LabelPairing* known = KnownLabel(label))
        return LabelledEncoding{known->pairing, known->utf8};
    return std::nullopt;
}
