// The record box's painting: the lines in view, each with its selected part, the
// control characters' frames, and the caret.
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "app/recordbox/gtk/DrawnBoxSupport.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "app/recordbox/pango/RecordCharacters.h"

void DrawnRecordBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> own;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc) {
        own.reset(wxGraphicsContext::Create(dc));
        gc = own.get();
    }
    if (!gc)
        return;
    UseSystemFontSettings(*gc, font_);
    const wxSize client = GetClientSize();
    gc->Clip(0, 0, client.x, client.y); // the text area alone, whatever the toolkit gave
    const wxRect update = GetUpdateRegion().GetBox();
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->DrawRectangle(update.x, update.y, update.width, update.height);

    const std::size_t firstRow = static_cast<std::size_t>(std::max(0, update.y / lineHeight_));
    const std::size_t lastRow = static_cast<std::size_t>(std::max(0, (update.GetBottom() + lineHeight_) / lineHeight_));
    for (std::size_t row = firstRow; row <= lastRow && topLine_ + row < text_.LineCount(); ++row)
        PaintLine(*gc, topLine_ + row, static_cast<double>(row) * lineHeight_);
    DrawComposition(*gc);
    if (HasFocus())
        PaintCaret(*gc);
    if (const std::optional<std::size_t> dropAt = DropCaret()) { // where a dragged text would go
        const wxPoint at = PointFromPosition(*dropAt);
        gc->SetBrush(wxBrush(colour_));
        gc->DrawRectangle(at.x, at.y, std::max(1, caretWidth_), lineHeight_);
    }
}

void DrawnRecordBox::PaintLine(wxGraphicsContext& gc, std::size_t line, double y)
{
    const bool focused = HasFocus();
    const wxColour selectionBack =
        focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : wxColour(0xD8, 0xD8, 0xD8);
    const wxColour selectionText = focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : colour_;
    const std::size_t selectionStart = GetSelectionStart(), selectionEnd = GetSelectionEnd();
    const double left = xOffset_, right = xOffset_ + GetClientSize().x;
    const std::size_t start = text_.LineStart(line), end = text_.LineEnd(line);

    // The selected part of the line, with a blank's width for a selected line break.
    double selectedFrom = 0, selectedTo = 0;
    if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd >= start &&
        !(selectionEnd == start && line > 0)) {
        selectedFrom = selectionStart <= start ? 0 : layout_.X(selectionStart);
        selectedTo = selectionEnd > end ? layout_.X(end) + spaceWidth_ : layout_.X(selectionEnd);
        gc.SetBrush(wxBrush(selectionBack));
        gc.DrawRectangle(selectedFrom - left + kMargin, y, selectedTo - selectedFrom, lineHeight_);
    }

    // The text, then the selected part again in the selection's colour.
    DrawRuns(gc, line, left, right, kMargin - left, y, colour_);
    if (selectedTo > selectedFrom) {
        // Saved and restored rather than reset: resetting would also drop the clip to the
        // box's own area, and the lines after would be drawn over its neighbours (the
        // scroll bars) until they are next drawn themselves.
        gc.PushState();
        gc.Clip(selectedFrom - left + kMargin, y, selectedTo - selectedFrom, lineHeight_);
        DrawRuns(gc, line, left, right, kMargin - left, y, selectionText);
        gc.PopState();
    }
}

void DrawnRecordBox::DrawRuns(wxGraphicsContext& gc, std::size_t line, double left, double right, double shift,
                              double y, const wxColour& colour)
{
    // Each run at the x it was measured at, so what is drawn is where the caret and the
    // mouse find it.
    gc.SetFont(font_, colour);
    RecordLayout::Runs runs = layout_.RunsFrom(line, left);
    for (RecordLayout::Run run; runs.Next(run) && run.x < right;) {
        const std::string_view bytes = std::string_view(text_.Bytes()).substr(run.at, run.length);
        if (run.Right() <= left || bytes.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (const char* name = run.length == 1 ? ControlName(static_cast<unsigned char>(bytes[0])) : nullptr) {
            DrawControl(gc, name, run.x + shift, y, colour);
            gc.SetFont(font_, colour);
            continue;
        }
        const std::string shown = TextWithPictures(bytes);
        gc.DrawText(wxString::FromUTF8(shown.data(), shown.size()), run.x + shift, y);
    }
}

void DrawnRecordBox::PaintCaret(wxGraphicsContext& gc)
{
    const wxPoint at = CaretPoint();
    PlaceInputMethod(*this, wxRect(at.x, at.y, std::max(1, caretWidth_), lineHeight_));
    if (!caretShown_ || caretWidth_ <= 0)
        return;
    // Overwriting, the caret covers the character that typing replaces.
    double width = caretWidth_;
    const std::size_t caret = editor_.Caret();
    if (editor_.Overwrite() && caret < text_.LineEnd(text_.LineOf(caret)))
        width = std::max(width, layout_.X(text_.NextCharacter(caret)) - layout_.X(caret));
    gc.SetBrush(wxBrush(width > caretWidth_ ? wxColour(colour_.Red(), colour_.Green(), colour_.Blue(), 96) : colour_));
    gc.DrawRectangle(at.x, at.y, width, lineHeight_);
}

void DrawnRecordBox::DrawControl(wxGraphicsContext& gc, const char* name, double x, double y, const wxColour& colour)
{
    // The control's name, small, in a thin rounded frame: drawn by the box, so it needs no
    // font with pictures of controls, and it reads as a name, not as the byte's code.
    const double width = layout_.ControlWidth(), inset = std::max(1.0, lineHeight_ / 8.0);
    gc.SetPen(wxPen(colour, 1));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawRoundedRectangle(x + 1.5, y + inset + 0.5, width - 3, lineHeight_ - 2 * inset - 1, inset);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetFont(controlFont_, colour);
    double textWidth = 0, textHeight = 0;
    gc.GetTextExtent(name, &textWidth, &textHeight);
    gc.DrawText(name, x + (width - textWidth) / 2, y + (lineHeight_ - textHeight) / 2);
}
