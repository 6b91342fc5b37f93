// The record box's input method composition, as GtkTextView shows it: in the line at
// the caret, marked as the input method says (underlined; the part being converted in
// its colours), with the caret inside it, and the rest of the line moved on past it. It
// is drawn, never put in the record: the record changes only when the input method
// commits, as typed characters.
//
// Only the composition itself is measured, and only the part of the line in view is
// drawn again, so a record of megabytes on one line composes as quickly as a short one.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "app/recordbox/gtk/InputMethod.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "app/recordbox/pango/RecordCharacters.h"

void DrawnRecordBox::CompositionChanged()
{
    const Composition& composition = inputMethod_->Current();
    compositionStops_.clear();
    if (!composition.text.empty()) {
        // Measured as the box's own text is, so a cluster in it (a kana and its voicing
        // mark) moves the caret and the rest of the line by its width as drawn.
        MeasureStops(Measurer(), composition.text, composition.text, compositionStops_);
        // The caret's line in view, and the composition's caret in it.
        EnsureCaretVisible();
        const double x = layout_.X(editor_.Caret()) + CompositionX(composition.caret), width = TextWidth();
        if (x + caretWidth_ > xOffset_ + width) {
            caretReach_ = x + width / 4;
            WidenRange();
            ScrollTo(topLine_, x - width * 3 / 4);
        }
    }
    caretShown_ = true;
    const wxPoint at = PointFromPosition(editor_.Caret());
    RefreshRect(wxRect(0, at.y, GetClientSize().x, lineHeight_));
}

double DrawnRecordBox::CompositionX(std::size_t byte) const
{
    return XAt(compositionStops_, std::min(byte, inputMethod_->Current().text.size()));
}

wxPoint DrawnRecordBox::CaretPoint()
{
    wxPoint at = PointFromPosition(editor_.Caret());
    if (inputMethod_ && inputMethod_->Composing())
        at.x += static_cast<int>(std::lround(CompositionX(inputMethod_->Current().caret)));
    return at;
}

void DrawnRecordBox::DrawComposition(wxGraphicsContext& gc)
{
    if (!inputMethod_ || !inputMethod_->Composing() || compositionStops_.empty())
        return;
    const Composition& composition = inputMethod_->Current();
    const wxSize client = GetClientSize();
    const wxPoint at = PointFromPosition(editor_.Caret());
    if (at.y + lineHeight_ <= 0 || at.y >= client.y)
        return;
    const double x = at.x, y = at.y, width = compositionStops_.back().x;
    const auto spanX = [&](std::size_t byte) { return x + CompositionX(byte); };

    // The line from the caret on is drawn anew: the input method's backgrounds first.
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.DrawRectangle(x, y, client.x - x, lineHeight_);
    for (const Composition::Span& span : composition.spans)
        if (span.background.IsOk()) {
            gc.SetBrush(wxBrush(span.background));
            gc.DrawRectangle(spanX(span.from), y, spanX(span.to) - spanX(span.from), lineHeight_);
        }

    // The text whole, so that it is shaped as one; then each part in a colour of its own.
    const wxString shown = wxString::FromUTF8(composition.text.data(), composition.text.size());
    gc.SetFont(font_, colour_);
    gc.DrawText(shown, x, y);
    for (const Composition::Span& span : composition.spans)
        if (span.foreground.IsOk()) {
            gc.PushState();
            gc.Clip(spanX(span.from), y, spanX(span.to) - spanX(span.from), lineHeight_);
            gc.SetFont(font_, span.foreground);
            gc.DrawText(shown, x, y);
            gc.PopState();
        }

    // The underlines, at the foot of the line, in the text's colour.
    const double thickness = std::max(1, lineHeight_ / 16);
    for (const Composition::Span& span : composition.spans) {
        const wxColour colour = span.errorUnderline ? *wxRED : span.foreground.IsOk() ? span.foreground : colour_;
        gc.SetBrush(wxBrush(colour));
        for (int line = 0; line < span.underlines; ++line)
            gc.DrawRectangle(spanX(span.from), y + lineHeight_ - (1 + 2 * line) * thickness - 1,
                             spanX(span.to) - spanX(span.from), thickness);
    }

    // The rest of the line, as far as it shows, past the composition.
    const double rest = client.x - x - width;
    if (rest <= 0)
        return;
    const std::size_t line = text_.LineOf(editor_.Caret());
    const double from = layout_.X(editor_.Caret()), shift = x + width - from;
    gc.PushState();
    gc.Clip(x + width, y, rest, lineHeight_);
    DrawRuns(gc, line, from, from + rest, shift, y, colour_);
    gc.PopState();
}
