#include "app/recordbox/DrawnRecordBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/platform/Clipboard.h"
#include "app/recordbox/RecordCharacters.h"
#include "app/platform/gtk/DrawnBoxSupport.h"
#include "app/platform/gtk/InputMethod.h"
#include "app/platform/gtk/RecordBoxAccessible.h"

namespace {

constexpr int kMargin = 2;                  // between the box's edge and the text
constexpr int kBlinkMilliseconds = 530;
constexpr int kDragScrollMilliseconds = 50; // a step of the view while a drag is held outside it
enum { kBlinkTimer = 1, kDragScrollTimer };
constexpr double kWidestScroll = INT_MAX / 2; // scroll bar positions are ints

} // namespace

// Measures with a context of its own, given the same font settings as the box's paint
// context, so that what is measured is what is drawn.
class DrawnRecordBox::Measure : public TextMeasure {
public:
    Measure() : context_(wxGraphicsRenderer::GetDefaultRenderer()->CreateMeasuringContext()) {}

    void SetFont(const wxFont& font)
    {
        if (!context_)
            return;
        UseSystemFontSettings(*context_, font);
        context_->SetFont(font, *wxBLACK);
    }

    void RightEdges(std::string_view text, std::vector<float>& edges) override
    {
        edges.clear();
        if (!context_)
            return;
        wxArrayDouble widths;
        context_->GetPartialTextExtents(wxString::FromUTF8(text.data(), text.size()), widths);
        for (double w : widths)
            edges.push_back(static_cast<float>(w));
    }

    // The height of a line of text, and the width of a blank.
    void Metrics(int& lineHeight, float& space)
    {
        if (!context_)
            return;
        double width = 0, height = 0;
        context_->GetTextExtent("Ag", &width, &height);
        lineHeight = std::max(1, static_cast<int>(std::ceil(height)));
        context_->GetTextExtent(" ", &width, &height);
        space = static_cast<float>(std::max(1.0, width));
    }

private:
    std::unique_ptr<wxGraphicsContext> context_;
};

DrawnRecordBox::DrawnRecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxWindow(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB | wxWANTS_CHARS | wxBORDER_NONE,
               name),
      measure_(std::make_unique<Measure>()), document_(*measure_), blink_(this, kBlinkTimer),
      dragScroll_(this, kDragScrollTimer)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_IBEAM));
    UsePlatformLook(*this);
    SetLook(GetFont(), *wxBLACK);

    Bind(wxEVT_PAINT, &DrawnRecordBox::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &DrawnRecordBox::OnKeyDown, this);
    Bind(wxEVT_CHAR, &DrawnRecordBox::OnChar, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_MOTION})
        Bind(type, &DrawnRecordBox::OnMouse, this);
    OnTripleClick(*this, [this](const wxPoint& point) { SelectUnit(point, Unit::Line); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
    Bind(wxEVT_MOUSEWHEEL, &DrawnRecordBox::OnWheel, this);
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent&) { SetFocus(); });
    Bind(wxEVT_MIDDLE_UP, &DrawnRecordBox::OnMiddleUp, this);
    Bind(wxEVT_CONTEXT_MENU, &DrawnRecordBox::OnContextMenu, this);
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &DrawnRecordBox::OnScroll, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        UpdateScrollBars();
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        caretShown_ = true;
        blink_.Start(kBlinkMilliseconds);
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        blink_.Stop();
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        caretShown_ = !caretShown_;
        const wxPoint at = CaretPoint();
        RefreshRect(wxRect(at.x - 1, at.y, caretWidth_ + 2, lineHeight_));
    }, kBlinkTimer);
    // While a drag is held outside the text, the view keeps moving towards the pointer
    // (the further out, the faster) and the selection with it, as in GTK's text boxes.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!dragging_ || !wxGetMouseState().LeftIsDown())
            return EndDrag();
        DragTo(ScreenToClient(wxGetMousePosition()));
    }, kDragScrollTimer);
    inputMethod_ = std::make_unique<InputMethod>(*this, [this] { CompositionChanged(); });
    MakeAccessible(*this);
}

DrawnRecordBox::~DrawnRecordBox()
{
    if (observer_)
        observer_->BoxDestroyed();
}

void DrawnRecordBox::SetLook(const wxFont& font, const wxColour& colour)
{
    font_ = font;
    colour_ = colour;
    controlFont_ = font.Scaled(0.55f);
    measure_->SetFont(font_);
    measure_->Metrics(lineHeight_, spaceWidth_);
    layout_.Reset(spaceWidth_ * 8);
    scrollWidth_ = 0;
    UpdateScrollBars();
    Refresh();
}

void DrawnRecordBox::SetCaretWidth(int width)
{
    caretWidth_ = std::max(0, width);
    Refresh();
}

std::string DrawnRecordBox::GetSelectedBytes() const
{
    return text_.Bytes().substr(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart());
}

void DrawnRecordBox::SetBytes(const std::string& bytes)
{
    const std::size_t removed = text_.Size();
    if (observer_)
        observer_->TextReplacing(0, removed);
    document_.Assign(bytes);
    caret_ = anchor_ = 0;
    column_ = 0;
    topLine_ = 0;
    xOffset_ = 0;
    scrollWidth_ = 0;
    UpdateScrollBars();
    Refresh();
    if (observer_) {
        observer_->TextReplaced(0, removed, text_.Size());
        observer_->CaretMoved();
    }
}

void DrawnRecordBox::Replace(std::size_t from, std::size_t to, const std::string& bytes, RecordText::Edit edit)
{
    to = std::min(to, text_.Size());
    from = std::min(from, to);
    if (observer_ && (from < to || !bytes.empty()))
        observer_->TextReplacing(from, to - from);
    Edited(document_.Replace(from, to, bytes, edit));
}

void DrawnRecordBox::Edited(const RecordText::Change& change)
{
    caret_ = anchor_ = change.at + change.inserted;
    column_ = layout_.X(caret_);
    if (change.linesChanged)
        UpdateScrollBars();
    EnsureCaretVisible();
    Refresh();
    if (observer_) {
        if (change.removed > 0 || change.inserted > 0)
            observer_->TextReplaced(change.at, change.removed, change.inserted);
        observer_->CaretMoved();
    }
}

void DrawnRecordBox::InsertBytes(const std::string& bytes)
{
    Replace(GetSelectionStart(), GetSelectionEnd(), bytes);
}

void DrawnRecordBox::ReplaceBytes(std::size_t from, std::size_t to, const std::string& bytes)
{
    Replace(from, to, bytes);
}

void DrawnRecordBox::DeleteSelection()
{
    if (anchor_ != caret_)
        Replace(GetSelectionStart(), GetSelectionEnd(), std::string());
}

void DrawnRecordBox::Undo()
{
    if (!text_.CanUndo())
        return;
    if (observer_)
        observer_->TextReplacing(text_.NextUndo().at, text_.NextUndo().removed);
    Edited(document_.Undo());
}

void DrawnRecordBox::Redo()
{
    if (!text_.CanRedo())
        return;
    if (observer_)
        observer_->TextReplacing(text_.NextRedo().at, text_.NextRedo().removed);
    Edited(document_.Redo());
}

void DrawnRecordBox::CopySelection()
{
    if (anchor_ != caret_)
        Clipboard::WriteText(GetSelectedBytes());
}

void DrawnRecordBox::CutSelection()
{
    if (anchor_ == caret_)
        return;
    CopySelection();
    DeleteSelection();
}

void DrawnRecordBox::PasteClipboard()
{
    if (std::optional<std::string> text = Clipboard::ReadText())
        InsertBytes(*text);
}

void DrawnRecordBox::SetSelection(std::size_t anchor, std::size_t caret)
{
    anchor_ = text_.Boundary(anchor);
    MoveCaret(text_.Boundary(caret), true);
}

void DrawnRecordBox::MoveCaret(std::size_t position, bool extend, bool keepColumn)
{
    caret_ = position;
    if (!extend)
        anchor_ = position;
    if (!keepColumn)
        column_ = layout_.X(caret_);
    caretShown_ = true;
    SelectionChanged();
    EnsureCaretVisible();
    Refresh();
    if (observer_)
        observer_->CaretMoved();
}

void DrawnRecordBox::SelectionChanged()
{
    // Selected text becomes the primary selection, byte for byte, once the events of
    // this moment are handled (a drag changes the selection many times).
    if (anchor_ == caret_ || primaryPending_)
        return;
    primaryPending_ = true;
    CallAfter([this] {
        primaryPending_ = false;
        if (anchor_ != caret_)
            Clipboard::WritePrimarySelection(GetSelectedBytes());
    });
}

int DrawnRecordBox::PageLines() const
{
    return std::max(1, GetClientSize().y / lineHeight_);
}

int DrawnRecordBox::TextWidth() const
{
    return std::max(1, GetClientSize().x - 2 * kMargin);
}

wxPoint DrawnRecordBox::PointFromPosition(std::size_t position)
{
    position = std::min(position, text_.Size());
    const std::size_t line = text_.LineOf(position);
    const double x = layout_.X(position) - xOffset_ + kMargin;
    const double y = (static_cast<double>(line) - static_cast<double>(topLine_)) * lineHeight_;
    return wxPoint(static_cast<int>(std::lround(x)), static_cast<int>(y));
}

std::size_t DrawnRecordBox::PositionFromPoint(const wxPoint& point)
{
    const double row = std::floor(static_cast<double>(point.y) / lineHeight_) + static_cast<double>(topLine_);
    const std::size_t line = static_cast<std::size_t>(std::clamp(row, 0.0, static_cast<double>(text_.LineCount() - 1)));
    return layout_.PositionAt(line, point.x - kMargin + xOffset_);
}

void DrawnRecordBox::EnsureCaretVisible()
{
    const std::size_t line = text_.LineOf(caret_);
    const std::size_t page = static_cast<std::size_t>(PageLines());
    std::size_t top = topLine_;
    if (line < top)
        top = line;
    else if (line >= top + page)
        top = line - page + 1;
    const double x = layout_.X(caret_), width = TextWidth();
    double offset = xOffset_;
    if (x < offset)
        offset = std::max(0.0, x - width / 4);
    else if (x + caretWidth_ > offset + width)
        offset = x - width * 3 / 4;
    scrollWidth_ = std::max(scrollWidth_, x + width / 4);
    ScrollTo(top, offset);
}

void DrawnRecordBox::ScrollTo(std::size_t topLine, double xOffset)
{
    const std::size_t page = static_cast<std::size_t>(PageLines());
    const std::size_t lastTop = text_.LineCount() > page ? text_.LineCount() - page : 0;
    topLine = std::min(topLine, lastTop);
    xOffset = std::clamp(xOffset, 0.0, std::max(0.0, scrollWidth_ - TextWidth()));
    if (topLine == topLine_ && xOffset == xOffset_)
        return;
    topLine_ = topLine;
    xOffset_ = xOffset;
    UpdateScrollBars();
    Refresh();
}

void DrawnRecordBox::UpdateScrollBars()
{
    // The horizontal range follows the widest line shown so far, as in other editors:
    // knowing the widest of all lines would mean measuring every line.
    const std::size_t last = std::min(text_.LineCount(), topLine_ + static_cast<std::size_t>(PageLines()) + 1);
    for (std::size_t line = topLine_; line < last; ++line)
        scrollWidth_ = std::max(scrollWidth_, layout_.EstimatedWidth(line) + spaceWidth_);
    scrollWidth_ = std::min(scrollWidth_, kWidestScroll);
    const int lines = static_cast<int>(std::min<std::size_t>(text_.LineCount(), INT_MAX));
    const int width = std::max(TextWidth(), static_cast<int>(std::ceil(scrollWidth_)));
    if (followingBar_ != wxVERTICAL)
        SetScrollbar(wxVERTICAL, static_cast<int>(topLine_), PageLines(), lines);
    if (followingBar_ != wxHORIZONTAL)
        SetScrollbar(wxHORIZONTAL, static_cast<int>(xOffset_), TextWidth(), width);
    ShowScrollable(*this, wxVERTICAL, lines > PageLines());
    ShowScrollable(*this, wxHORIZONTAL, width > TextWidth());
}

void DrawnRecordBox::OnScroll(wxScrollWinEvent& event)
{
    // GTK has moved the scroll bar already, as its settings say (a click in the trough
    // pages towards the click, or jumps there when the first button warps the slider);
    // whatever kind of step wx makes of it, the view goes where the scroll bar went.
    // Setting it back would stop GTK's animation of a page step half-way.
    const double at = std::max(0, event.GetPosition());
    followingBar_ = event.GetOrientation();
    if (followingBar_ == wxVERTICAL)
        ScrollTo(static_cast<std::size_t>(at), xOffset_);
    else
        ScrollTo(topLine_, at);
    followingBar_ = 0;
}

void DrawnRecordBox::OnWheel(wxMouseEvent& event)
{
    const double steps = static_cast<double>(event.GetWheelRotation()) / std::max(1, event.GetWheelDelta());
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown())
        ScrollTo(topLine_, xOffset_ + (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? 1 : -1) * steps * spaceWidth_ * 8);
    else {
        const double lines = -steps * event.GetLinesPerAction();
        const double top = std::max(0.0, static_cast<double>(topLine_) + lines);
        ScrollTo(static_cast<std::size_t>(std::lround(top)), xOffset_);
    }
}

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
}

void DrawnRecordBox::PaintLine(wxGraphicsContext& gc, std::size_t line, double y)
{
    const bool focused = HasFocus();
    const wxColour selectionBack = focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : wxColour(0xD8, 0xD8, 0xD8);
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
        const std::string shown = ShownText(bytes);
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
    if (overwrite_ && caret_ < text_.LineEnd(text_.LineOf(caret_)))
        width = std::max(width, layout_.X(text_.NextCharacter(caret_)) - layout_.X(caret_));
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

// What a key does, by its key code and the modifiers held: a binding holds when the
// modifiers held, less those it allows either way, are the ones it names. The first that
// holds is taken. Where Shift is allowed, it extends the selection (or, for Tab, goes
// backwards). Keys no binding takes and that type a character come as a char event.
struct DrawnRecordBox::KeyBinding {
    int key;
    int modifiers;
    int either; // modifiers allowed either way
    void (*action)(DrawnRecordBox& box, bool shift);
};

std::span<const DrawnRecordBox::KeyBinding> DrawnRecordBox::KeyBindings()
{
    using Box = DrawnRecordBox;
    constexpr int none = wxMOD_NONE, ctrl = wxMOD_CONTROL, shift = wxMOD_SHIFT;
    static const KeyBinding bindings[] = {
        // Moving the caret; with a selection and no Shift, Left and Right go to its ends.
        {WXK_LEFT, none, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionStart() : b.text_.PreviousCharacter(b.caret_), s);
         }},
        {WXK_LEFT, ctrl, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionStart() : b.text_.PreviousWord(b.caret_), s);
         }},
        {WXK_RIGHT, none, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionEnd() : b.text_.NextCharacter(b.caret_), s);
         }},
        {WXK_RIGHT, ctrl, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionEnd() : b.text_.NextWord(b.caret_), s);
         }},
        {WXK_UP, none, shift | ctrl, [](Box& b, bool s) { b.MoveLines(-1, s); }},
        {WXK_DOWN, none, shift | ctrl, [](Box& b, bool s) { b.MoveLines(1, s); }},
        {WXK_PAGEUP, none, shift | ctrl, [](Box& b, bool s) {
             b.ScrollTo(b.topLine_ > static_cast<std::size_t>(b.PageLines()) ? b.topLine_ - b.PageLines() : 0, b.xOffset_);
             b.MoveLines(-b.PageLines(), s);
         }},
        {WXK_PAGEDOWN, none, shift | ctrl, [](Box& b, bool s) {
             b.ScrollTo(b.topLine_ + b.PageLines(), b.xOffset_);
             b.MoveLines(b.PageLines(), s);
         }},
        {WXK_HOME, none, shift, [](Box& b, bool s) { b.MoveCaret(b.text_.LineStart(b.text_.LineOf(b.caret_)), s); }},
        {WXK_HOME, ctrl, shift, [](Box& b, bool s) { b.MoveCaret(0, s); }},
        {WXK_END, none, shift, [](Box& b, bool s) { b.MoveCaret(b.text_.LineEnd(b.text_.LineOf(b.caret_)), s); }},
        {WXK_END, ctrl, shift, [](Box& b, bool s) { b.MoveCaret(b.text_.Size(), s); }},

        // Deleting: a selection, or one code point back (as GTK does: a mark at a time),
        // one character forward, or to the next word's edge.
        {WXK_BACK, none, shift, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.text_.PreviousCodePoint(b.caret_), b.caret_, std::string(), RecordText::Edit::Backspace);
         }},
        {WXK_BACK, ctrl, shift, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.text_.PreviousWord(b.caret_), b.caret_, std::string());
         }},
        {WXK_DELETE, shift, none, [](Box& b, bool) { b.CutSelection(); }},
        {WXK_DELETE, none, none, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.caret_, b.text_.NextCharacter(b.caret_), std::string(), RecordText::Edit::Delete);
         }},
        {WXK_DELETE, ctrl, shift, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.caret_, b.text_.NextWord(b.caret_), std::string());
         }},

        // A line break the user types is CR LF; pasted and imported text is not touched.
        {WXK_RETURN, none, shift | ctrl, [](Box& b, bool) {
             b.Replace(b.GetSelectionStart(), b.GetSelectionEnd(), "\r\n", RecordText::Edit::Typing);
         }},
        // Tab moves on to the next control, as in any text box of a form; Ctrl+Tab types
        // a tab, as in GTK's text boxes.
        {WXK_TAB, none, shift | wxMOD_ALT, [](Box& b, bool s) {
             b.Navigate(s ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
         }},
        {WXK_TAB, ctrl, none, [](Box& b, bool) {
             b.Replace(b.GetSelectionStart(), b.GetSelectionEnd(), "\t", RecordText::Edit::Typing);
         }},
        // Insert toggles typing over the character after the caret.
        {WXK_INSERT, none, none, [](Box& b, bool) {
             b.overwrite_ = !b.overwrite_;
             b.caretShown_ = true;
             b.Refresh();
         }},
        {WXK_INSERT, ctrl, none, [](Box& b, bool) { b.CopySelection(); }},
        {WXK_INSERT, shift, none, [](Box& b, bool) { b.PasteClipboard(); }},

        {'A', ctrl, shift, [](Box& b, bool) { b.SelectAll(); }},
        {'C', ctrl, shift, [](Box& b, bool) { b.CopySelection(); }},
        {'X', ctrl, shift, [](Box& b, bool) { b.CutSelection(); }},
        {'V', ctrl, shift, [](Box& b, bool) { b.PasteClipboard(); }},
        {'Z', ctrl, none, [](Box& b, bool) { b.Undo(); }},
        {'Z', ctrl | shift, none, [](Box& b, bool) { b.Redo(); }},
        {'Y', ctrl, shift, [](Box& b, bool) { b.Redo(); }},
    };
    return bindings;
}

namespace {

// The keypad's keys do what their main keys do.
int MainKey(int key)
{
    switch (key) {
    case WXK_NUMPAD_LEFT: return WXK_LEFT;
    case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    case WXK_NUMPAD_HOME: return WXK_HOME;
    case WXK_NUMPAD_END: return WXK_END;
    case WXK_NUMPAD_DELETE: return WXK_DELETE;
    case WXK_NUMPAD_INSERT: return WXK_INSERT;
    case WXK_NUMPAD_ENTER: return WXK_RETURN;
    default: return key;
    }
}

} // namespace

void DrawnRecordBox::OnKeyDown(wxKeyEvent& event)
{
    const int key = MainKey(event.GetKeyCode()), modifiers = event.GetModifiers();
    for (const KeyBinding& binding : KeyBindings())
        if (binding.key == key && (modifiers & ~binding.either) == binding.modifiers)
            return binding.action(*this, (modifiers & wxMOD_SHIFT) != 0);
    event.Skip(); // a character: it comes as a char event
}

void DrawnRecordBox::MoveLines(std::ptrdiff_t lines, bool extend)
{
    const auto target = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(text_.LineOf(caret_)) + lines, 0,
                                                   static_cast<std::ptrdiff_t>(text_.LineCount()) - 1);
    MoveCaret(layout_.PositionAt(static_cast<std::size_t>(target), column_), extend, true);
}

void DrawnRecordBox::OnChar(wxKeyEvent& event)
{
    const wxChar character = event.GetUnicodeKey();
    if (character == WXK_NONE || character < 0x20 || character == 0x7F ||
        (event.ControlDown() && !event.AltDown()) || (event.AltDown() && !event.ControlDown())) {
        event.Skip();
        return;
    }
    const wxString typed(character);
    const wxScopedCharBuffer utf8 = typed.utf8_str(); // may point into `typed`
    if (overwrite_ && anchor_ == caret_ && caret_ < text_.LineEnd(text_.LineOf(caret_))) {
        // Over the character after the caret, never over a line break.
        Replace(caret_, text_.NextCharacter(caret_), std::string(utf8.data(), utf8.length()),
                RecordText::Edit::Overwrite);
        return;
    }
    Replace(GetSelectionStart(), GetSelectionEnd(), std::string(utf8.data(), utf8.length()),
            overwrite_ ? RecordText::Edit::Overwrite : RecordText::Edit::Typing);
}

void DrawnRecordBox::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        SetFocus();
        if (!HasCapture())
            CaptureMouse();
        dragging_ = true;
        dragUnit_ = Unit::Character;
        MoveCaret(PositionFromPoint(event.GetPosition()), event.ShiftDown());
    } else if (type == wxEVT_LEFT_DCLICK)
        SelectUnit(event.GetPosition(), Unit::Word);
    else if (type == wxEVT_MOTION) {
        if (dragging_ && event.LeftIsDown())
            DragTo(event.GetPosition());
    } else if (type == wxEVT_LEFT_UP)
        EndDrag();
    event.Skip(); // focus handling and the like
}

std::pair<std::size_t, std::size_t> DrawnRecordBox::UnitAt(std::size_t position) const
{
    if (dragUnit_ == Unit::Word)
        return {text_.WordStart(position), text_.WordEnd(position)};
    if (dragUnit_ == Unit::Line) {
        // The line with its line break, as GTK's text view selects it.
        const std::size_t line = text_.LineOf(position);
        return {text_.LineStart(line), line + 1 < text_.LineCount() ? text_.LineStart(line + 1) : text_.Size()};
    }
    return {position, position};
}

void DrawnRecordBox::SelectUnit(const wxPoint& point, Unit unit)
{
    SetFocus();
    if (!HasCapture())
        CaptureMouse();
    dragging_ = true;
    dragUnit_ = unit;
    std::tie(unitStart_, unitEnd_) = UnitAt(PositionFromPoint(point));
    SetSelection(unitStart_, unitEnd_);
}

void DrawnRecordBox::DragTo(const wxPoint& point)
{
    // By whole units: from the far end of the first unit to the far end of the one under
    // the pointer.
    const auto [start, end] = UnitAt(PositionFromPoint(point));
    if (dragUnit_ == Unit::Character)
        MoveCaret(start, true);
    else if (start < unitStart_)
        SetSelection(unitEnd_, start);
    else
        SetSelection(unitStart_, std::max(end, unitEnd_));
    if (wxRect(GetClientSize()).Contains(point))
        dragScroll_.Stop();
    else if (!dragScroll_.IsRunning())
        dragScroll_.Start(kDragScrollMilliseconds);
}

void DrawnRecordBox::EndDrag()
{
    dragging_ = false;
    dragScroll_.Stop();
    if (HasCapture())
        ReleaseMouse();
}

void DrawnRecordBox::OnMiddleUp(wxMouseEvent& event)
{
    // X11's primary selection: paste where the click was.
    const std::size_t at = PositionFromPoint(event.GetPosition());
    anchor_ = caret_ = at;
    if (std::optional<std::string> text = Clipboard::ReadPrimarySelection())
        InsertBytes(*text);
}

void DrawnRecordBox::OnContextMenu(wxContextMenuEvent& event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu opens at the caret, below its
    // line; from the mouse, at the pointer.
    wxPoint at = event.GetPosition();
    if (at != wxDefaultPosition)
        at = ScreenToClient(at);
    else {
        EnsureCaretVisible();
        at = PointFromPosition(caret_) + wxPoint(0, lineHeight_);
    }
    const bool selection = anchor_ != caret_;
    wxMenu menu;
    menu.Append(wxID_UNDO)->Enable(text_.CanUndo());
    menu.Append(wxID_REDO)->Enable(text_.CanRedo());
    menu.AppendSeparator();
    menu.Append(wxID_CUT)->Enable(selection);
    menu.Append(wxID_COPY)->Enable(selection);
    menu.Append(wxID_PASTE)->Enable(Clipboard::OffersText());
    menu.Append(wxID_DELETE)->Enable(selection);
    menu.AppendSeparator();
    menu.Append(wxID_SELECTALL);

    switch (GetPopupMenuSelectionFromUser(menu, at)) {
    case wxID_UNDO: Undo(); break;
    case wxID_REDO: Redo(); break;
    case wxID_CUT: CutSelection(); break;
    case wxID_COPY: CopySelection(); break;
    case wxID_PASTE: PasteClipboard(); break;
    case wxID_DELETE: DeleteSelection(); break;
    case wxID_SELECTALL: SelectAll(); break;
    default: break;
    }
}

RecordBox* RecordBox::Create(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
{
    return new DrawnRecordBox(parent, pos, size, name);
}
