#pragma once

#include <string_view>
#include <vector>

#include "app/recordbox/pango/TextMeasure.h"

typedef struct _cairo cairo_t;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;

// Measures the record box's text with the Pango layout that draws it: the text laid out
// on the box's cairo context, in its font, as wx's cairo contexts lay out the text they
// draw. A caret stands where Pango puts cursor positions (the ends of grapheme clusters),
// at the x Pango gives them, so that a cluster of several code points (e and a combining
// accent, a flag, an emoji of joined pictographs) moves what follows by its width as
// drawn, and nothing else.
class PangoMeasure : public TextMeasure {
public:
    PangoMeasure() = default;
    PangoMeasure(const PangoMeasure&) = delete;
    PangoMeasure& operator=(const PangoMeasure&) = delete;
    ~PangoMeasure() override;

    // Lays text out on `cairo` in `font` from now on (neither needs to outlive this call).
    void Use(cairo_t* cairo, const PangoFontDescription* font);
    void Stops(std::string_view text, std::vector<Stop>& stops) override;

private:
    PangoLayout* layout_ = nullptr;
};
