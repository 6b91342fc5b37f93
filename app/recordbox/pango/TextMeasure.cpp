/*
 * Turns a measure's stops, counted in code points, into byte offsets of the record's bytes, and
 * reads such stops back: XAt from byte to x, StopNearest from x to byte.
 */
#include "app/recordbox/pango/TextMeasure.h"

#include <cmath>

#include "app/recordbox/pango/RecordText.h"

void MeasureStops(TextMeasure& measure, std::string_view bytes, std::string_view shown, std::vector<CaretStop>& stops)
{
    // Reused by each call on a thread, so measuring a run does not allocate anew.
    thread_local std::vector<TextMeasure::Stop> measured;
    measured.clear();
    measure.Stops(shown, measured);
    stops.clear();
    std::size_t offset = 0, codePoints = 0;
    float x = 0;
    for (const TextMeasure::Stop& stop : measured) {
        if (stop.codePoints <= codePoints) // a measure's stops go on, never back
            continue;
        // One code point of `shown` for each character of `bytes`, never past its end.
        while (codePoints < stop.codePoints && offset < bytes.size()) {
            offset += CharacterLength(bytes, offset);
            ++codePoints;
        }
        // A stop without a finite x keeps the x before it.
        x = std::isfinite(stop.x) ? stop.x : x;
        stops.push_back(CaretStop{static_cast<std::uint32_t>(offset), x});
        if (offset >= bytes.size())
            break;
    }
    if (stops.empty() || stops.back().offset < bytes.size())
        stops.push_back(CaretStop{static_cast<std::uint32_t>(bytes.size()), x});
}

double XAt(const std::vector<CaretStop>& stops, std::size_t offset)
{
    std::size_t leftOffset = 0;
    double left = 0;
    for (const CaretStop& stop : stops) {
        if (stop.offset == offset)
            return stop.x;
        if (stop.offset > offset)
            return left + (stop.x - left) * static_cast<double>(offset - leftOffset) /
                              static_cast<double>(stop.offset - leftOffset);
        leftOffset = stop.offset;
        left = stop.x;
    }
    return left;
}

std::size_t StopNearest(const std::vector<CaretStop>& stops, double x)
{
    std::size_t nearest = 0;
    double left = 0;
    for (const CaretStop& stop : stops) {
        // Stops at the midpoint to each next stop: with {1, 10} and {2, 20}, x 14 passes 5 but not
        // 15, giving 1.
        if (x < (left + stop.x) / 2)
            break;
        nearest = stop.offset;
        left = stop.x;
    }
    return nearest;
}
