#include "app/recordbox/pango/CharacterWidths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glib.h>

namespace {

constexpr float kPending = -1;

// The code point of the UTF-8 sequence at `i`, which is stepped past it, or U+FFFD for a
// byte that starts none, as the box shows it (the rules of CharacterLength, kept here
// where a pass over megabytes reads them at every byte).
inline long Decode(const unsigned char* p, std::size_t size, std::size_t& i)
{
    const unsigned lead = p[i];
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || i + length > size || p[i + 1] < low || p[i + 1] > high) {
        ++i;
        return 0xFFFD;
    }
    long codePoint = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        codePoint = codePoint << 6 | (p[i + k] & 0x3F);
    }
    i += length;
    return codePoint;
}

// Characters measured on their own, never in a batch with others: a mark or a joiner
// (it would join the character before it), one written right to left (it would turn the
// batch around), a line break's (it would start a line).
bool MeasuredAlone(gunichar c)
{
    if (g_unichar_iszerowidth(c))
        return true;
    const GUnicodeBreakType kind = g_unichar_break_type(c);
    if (kind == G_UNICODE_BREAK_MANDATORY || kind == G_UNICODE_BREAK_NEXT_LINE || kind == G_UNICODE_BREAK_LINE_FEED ||
        kind == G_UNICODE_BREAK_CARRIAGE_RETURN)
        return true;
    switch (g_unichar_get_script(c)) {
    case G_UNICODE_SCRIPT_ARABIC:
    case G_UNICODE_SCRIPT_HEBREW:
    case G_UNICODE_SCRIPT_SYRIAC:
    case G_UNICODE_SCRIPT_THAANA:
    case G_UNICODE_SCRIPT_NKO:
    case G_UNICODE_SCRIPT_SAMARITAN:
    case G_UNICODE_SCRIPT_MANDAIC: return true;
    default: return c >= 0x10800 && c < 0x10FFF; // old scripts of the same direction
    }
}

} // namespace

void CharacterWidths::Reset(double tab, double controlWidth)
{
    tab_ = tab;
    control_ = controlWidth;
    plane_.assign(0x10000, std::numeric_limits<float>::quiet_NaN());
    others_.clear();
    pending_.clear();
    learned_ = 0;
    sums_[0] = sums_[1] = 0;
    counts_[0] = counts_[1] = 0;
}

float& CharacterWidths::Slot(long codePoint)
{
    if (codePoint < 0x10000)
        return plane_[static_cast<std::size_t>(codePoint)];
    return others_.try_emplace(codePoint, std::numeric_limits<float>::quiet_NaN()).first->second;
}

float CharacterWidths::Known(long codePoint) const
{
    if (codePoint < 0x10000)
        return plane_[static_cast<std::size_t>(codePoint)];
    const auto found = others_.find(codePoint);
    return found == others_.end() ? std::numeric_limits<float>::quiet_NaN() : found->second;
}

LineAdvance CharacterWidths::Estimate(std::string_view bytes)
{
    if (plane_.empty())
        Reset(tab_, control_);
    const LineAdvance advance = Sum(bytes);
    if (pending_.empty())
        return advance;
    LearnPending();
    return Sum(bytes);
}

LineAdvance CharacterWidths::Sum(std::string_view bytes)
{
    // A byte's width where the byte alone is a character: ASCII, a control, a byte that
    // can start no UTF-8 sequence (U+FFFD); NaN where it is not (a tab, a sequence's
    // lead byte) or the width is not known yet.
    float byteWidths[256];
    const float stray = plane_[0xFFFD];
    for (unsigned c = 0; c < 256; ++c)
        byteWidths[c] = c < 0x20 || c == 0x7F  ? static_cast<float>(control_)
                        : c < 0x80             ? plane_[c]
                        : c < 0xC2 || c > 0xF4 ? stray
                                               : std::numeric_limits<float>::quiet_NaN();
    byteWidths[static_cast<unsigned char>('\t')] = std::numeric_limits<float>::quiet_NaN();

    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    double x = 0, before = 0;
    bool tabs = false;
    for (std::size_t i = 0; i < size;) {
        const unsigned c = p[i];
        if (const float width = byteWidths[c]; width >= 0) { // most bytes of a record
            x += width;
            ++i;
            continue;
        }
        if (c == '\t') {
            ++i;
            if (!tabs)
                before = x, x = 0, tabs = true; // from here on, from the stop it reaches
            else
                x = NextTabStop(x, tab_);
            continue;
        }
        long codePoint = c;
        if (c < 0x80)
            ++i;
        else
            codePoint = Decode(p, size, i);
        const float width = codePoint < 0x10000 ? plane_[static_cast<std::size_t>(codePoint)] : Known(codePoint);
        if (width >= 0)
            x += width;
        else if (std::isnan(width)) {
            Slot(codePoint) = kPending;
            pending_.push_back(codePoint);
        }
    }
    return tabs ? LineAdvance{before, x, true} : LineAdvance{x, 0, false};
}

void CharacterWidths::LearnPending()
{
    std::string batch;
    std::vector<long> inBatch;
    for (const long codePoint : pending_) {
        if (learned_ >= kLearned)
            Slot(codePoint) = Mean(codePoint);
        else if (MeasuredAlone(static_cast<gunichar>(codePoint)))
            Learned(codePoint, MeasureAlone(codePoint));
        else {
            gchar text[8];
            batch.append(text, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(codePoint), text)));
            inBatch.push_back(codePoint);
            if (inBatch.size() == kBatch)
                MeasureBatch(batch, inBatch);
        }
    }
    MeasureBatch(batch, inBatch);
    pending_.clear();
}

void CharacterWidths::MeasureBatch(std::string& batch, std::vector<long>& codePoints)
{
    if (codePoints.empty())
        return;
    measure_.Stops(batch, stops_);
    // Each cluster's width goes to its first character; a character the stops did not
    // reach is measured alone.
    std::size_t done = 0;
    double left = 0;
    for (const TextMeasure::Stop& stop : stops_) {
        if (stop.codePoints <= done || !std::isfinite(stop.x))
            continue;
        const std::size_t end = std::min(stop.codePoints, codePoints.size());
        Learned(codePoints[done], std::max(0.0, stop.x - left));
        while (++done < end)
            Learned(codePoints[done], 0);
        left = std::max(left, static_cast<double>(stop.x));
        if (done == codePoints.size())
            break;
    }
    for (; done < codePoints.size(); ++done)
        Learned(codePoints[done], MeasureAlone(codePoints[done]));
    batch.clear();
    codePoints.clear();
}

float CharacterWidths::MeasureAlone(long codePoint)
{
    // A mark or a joiner after a letter, as it is drawn: alone, a font may draw it on a
    // dotted circle.
    const auto c = static_cast<gunichar>(codePoint);
    const bool joins = g_unichar_iszerowidth(c);
    gchar text[8] = {'x'};
    const gint length = g_unichar_to_utf8(c, text + (joins ? 1 : 0)) + (joins ? 1 : 0);
    measure_.Stops(std::string_view(text, static_cast<std::size_t>(length)), stops_);
    double width = stops_.empty() || !std::isfinite(stops_.back().x) ? 0.0 : stops_.back().x;
    if (joins) {
        measure_.Stops("x", stops_);
        width -= stops_.empty() || !std::isfinite(stops_.back().x) ? 0.0 : stops_.back().x;
    }
    return static_cast<float>(std::max(0.0, width));
}

void CharacterWidths::Learned(long codePoint, double width)
{
    Slot(codePoint) = static_cast<float>(width);
    const std::size_t kind = g_unichar_iswide(static_cast<gunichar>(codePoint)) ? 1 : 0;
    ++learned_;
    sums_[kind] += width;
    ++counts_[kind];
}

float CharacterWidths::Mean(long codePoint) const
{
    std::size_t kind = g_unichar_iswide(static_cast<gunichar>(codePoint)) ? 1 : 0;
    if (!counts_[kind])
        kind = 1 - kind;
    return static_cast<float>(counts_[kind] ? sums_[kind] / static_cast<double>(counts_[kind]) : tab_ / 8);
}
