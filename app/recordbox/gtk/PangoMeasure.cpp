/*
 * Lays a string out with a Pango layout and lists its caret stops, each a code point count and an
 * x in pixels. Stops does nothing until Use has made a layout, and keeps only Pango's cursor
 * positions, plus the end at the logical width.
 */
#include "app/recordbox/gtk/PangoMeasure.h"

#include <pango/pangocairo.h>

PangoMeasure::~PangoMeasure()
{
    if (layout_)
        g_object_unref(layout_);
}

void PangoMeasure::Use(cairo_t* cairo, const PangoFontDescription* font)
{
    if (layout_)
        g_object_unref(layout_);
    layout_ = cairo ? pango_cairo_create_layout(cairo) : nullptr;
    if (layout_)
        pango_layout_set_font_description(layout_, font);
}

void PangoMeasure::Stops(std::string_view text, std::vector<Stop>& stops)
{
    stops.clear();
    if (!layout_ || text.empty())
        return;
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout_, &count);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    // One attribute for each code point, and one for the end.
    const char* at = text.data();
    // For e with a combining accent, count is 3: i 1 lies inside the cluster and is skipped, and i
    // 2 is the end, giving the stop {2, width}.
    for (int i = 1; i < count; ++i) {
        at = g_utf8_next_char(at);
        if (i + 1 == count) {
            stops.push_back(Stop{static_cast<std::size_t>(i), static_cast<float>(logical.width) / PANGO_SCALE});
        } else if (attributes[i].is_cursor_position) {
            PangoRectangle place;
            pango_layout_index_to_pos(layout_, static_cast<int>(at - text.data()), &place);
            stops.push_back(Stop{static_cast<std::size_t>(i), static_cast<float>(place.x) / PANGO_SCALE});
        }
    }
}
