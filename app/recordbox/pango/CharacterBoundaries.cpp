#include "app/recordbox/pango/CharacterBoundaries.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glib.h>
#include <pango/pango.h>

#include "app/recordbox/pango/RecordCharacters.h"
#include "app/recordbox/pango/RecordText.h"

namespace {

// Boundaries are put in a text without certain ones at most this far apart (see the header).
constexpr std::size_t kStretch = 128;

bool IsControl(long c)
{
    return c >= 0 && (c < 0x20 || c == 0x7F);
}

bool IsAscii(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) < 0x80;
}

// Characters that nothing before them joins and that join nothing after them: ASCII
// that is no control, kana and kanji (not the voicing marks, which join), and a byte that
// is no text. Between two of them a boundary is certain, whatever comes around them.
bool StandsAlone(long c)
{
    if (c < 0x80)
        return !IsControl(c); // a stray byte (-1) too
    if (c < 0x3000 || g_unichar_type(static_cast<gunichar>(c)) != G_UNICODE_OTHER_LETTER)
        return false;
    const GUnicodeScript script = g_unichar_get_script(static_cast<gunichar>(c));
    return script == G_UNICODE_SCRIPT_HAN || script == G_UNICODE_SCRIPT_HIRAGANA || script == G_UNICODE_SCRIPT_KATAKANA;
}

// The start of the character (code point, or byte that is no text) that holds `at`.
std::size_t CodePointStart(std::string_view bytes, std::size_t at)
{
    for (std::size_t back = 1; back <= 3 && back <= at; ++back)
        if (CharacterLength(bytes, at - back) > back)
            return at - back;
    return at;
}

// The start of the code point before the one at `at` (a code point's start).
std::size_t StepBack(std::string_view bytes, std::size_t at)
{
    for (std::size_t back = 2; back <= 4 && back <= at; ++back)
        if (CharacterLength(bytes, at - back) == back)
            return at - back;
    return at - 1;
}

// Whether a boundary at `at` (a code point's start) is certain from the code points on
// either side of it.
bool Certain(std::string_view bytes, std::size_t at)
{
    if (at == 0 || at >= bytes.size())
        return true;
    if (IsAscii(bytes, at) && IsAscii(bytes, at - 1)) // the common case, quickly
        return !(bytes[at - 1] == '\r' && bytes[at] == '\n');
    const long before = CodePointAt(bytes, StepBack(bytes, at)), after = CodePointAt(bytes, at);
    if (before == '\r' && after == '\n')
        return false;
    return IsControl(before) || IsControl(after) || (StandsAlone(before) && StandsAlone(after));
}

// Whether `at` (a code point's start) is where a boundary is put in a long stretch without
// certain ones: the first code point at or after a multiple of kStretch, with no certain
// boundary in the kStretch bytes before it.
bool Forced(std::string_view bytes, std::size_t at)
{
    if (at == 0 || at >= bytes.size())
        return false;
    const std::size_t grid = at - at % kStretch, before = StepBack(bytes, at);
    if (!(grid == at || before < grid))
        return false;
    for (std::size_t p = before; p + kStretch > at; p = StepBack(bytes, p))
        if (Certain(bytes, p)) // the start of the text too
            return false;
    return true;
}

bool StretchStart(std::string_view bytes, std::size_t at)
{
    return Certain(bytes, at) || Forced(bytes, at);
}

// The stretch [first, last) between two certain (or put) boundaries that holds `at`.
struct Stretch {
    std::size_t first, last;
};

Stretch StretchAround(std::string_view bytes, std::size_t at)
{
    std::size_t first = CodePointStart(bytes, at);
    while (!StretchStart(bytes, first))
        first = StepBack(bytes, first);
    std::size_t last = CodePointStart(bytes, at) + CharacterLength(bytes, CodePointStart(bytes, at));
    while (last < bytes.size() && !StretchStart(bytes, last))
        last += CharacterLength(bytes, last);
    return {first, std::min(last, bytes.size())};
}

// The boundaries in a stretch, first and last included, as Pango finds them. Pango reads
// valid UTF-8: a byte that is no text is read as U+FFFD, a NUL as another control.
void Boundaries(std::string_view bytes, Stretch stretch, std::vector<std::size_t>& found)
{
    thread_local std::string text;
    thread_local std::vector<std::size_t> starts;
    thread_local std::vector<PangoLogAttr> attributes;
    text.clear();
    starts.clear();
    for (std::size_t p = stretch.first; p < stretch.last;) {
        const std::size_t length = CharacterLength(bytes, p);
        starts.push_back(p);
        if (length == 1 && !IsAscii(bytes, p))
            text += "\xEF\xBF\xBD";
        else if (bytes[p] == '\0')
            text += '\x01';
        else
            text.append(bytes.substr(p, length));
        p += length;
    }
    starts.push_back(stretch.last);
    attributes.resize(starts.size());
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, nullptr, attributes.data(),
                        static_cast<int>(attributes.size()));
    found.clear();
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (i == 0 || i + 1 == starts.size() || attributes[i].is_cursor_position)
            found.push_back(starts[i]);
}

} // namespace

const std::vector<std::size_t>& CharacterBoundaries::Around(std::string_view bytes, std::size_t at) const
{
    if (at >= first_ && at < last_)
        return found_;
    const Stretch stretch = StretchAround(bytes, at);
    Boundaries(bytes, stretch, found_);
    first_ = stretch.first;
    last_ = stretch.last;
    return found_;
}

std::size_t CharacterBoundaries::Next(std::string_view bytes, std::size_t position) const
{
    if (position >= bytes.size())
        return bytes.size();
    if (IsAscii(bytes, position) && (position + 1 == bytes.size() || IsAscii(bytes, position + 1)))
        return position +
               (bytes[position] == '\r' && position + 1 < bytes.size() && bytes[position + 1] == '\n' ? 2 : 1);
    const std::vector<std::size_t>& found = Around(bytes, position);
    return *std::upper_bound(found.begin(), found.end(), position);
}

std::size_t CharacterBoundaries::Previous(std::string_view bytes, std::size_t position) const
{
    if (position == 0)
        return 0;
    position = std::min(position, bytes.size());
    if (IsAscii(bytes, position - 1)) {
        if (position >= 2 && bytes[position - 1] == '\n' && bytes[position - 2] == '\r')
            return position - 2; // nothing joins a CR from before
        if (position == 1 || IsAscii(bytes, position - 2) || IsControl(bytes[position - 1]))
            return position - 1;
    }
    const std::vector<std::size_t>& found = Around(bytes, position - 1);
    return *std::prev(std::lower_bound(found.begin(), found.end(), position));
}

std::size_t CharacterBoundaries::AtOrBefore(std::string_view bytes, std::size_t position) const
{
    if (position >= bytes.size())
        return bytes.size();
    if (position == 0)
        return 0;
    if (IsAscii(bytes, position) && IsAscii(bytes, position - 1))
        return bytes[position - 1] == '\r' && bytes[position] == '\n' ? position - 1 : position;
    const std::vector<std::size_t>& found = Around(bytes, position);
    return *std::prev(std::upper_bound(found.begin(), found.end(), position));
}
