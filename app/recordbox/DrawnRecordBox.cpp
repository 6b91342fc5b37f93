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
      measure_(std::make_unique<Measure>()), layout_(text_, *measure_), blink_(this, kBlinkTimer),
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
        const wxPoint at = PointFromPosition(caret_);
        RefreshRect(wxRect(at.x - 1, at.y, caretWidth_ + 2, lineHeight_));
    }, kBlinkTimer);
    // While a drag is held outside the text, the view keeps moving towards the pointer
    // (the further out, the faster) and the selection with it, as in GTK's text boxes.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!dragging_ || !wxGetMouseState().LeftIsDown())
            return EndDrag();
        DragTo(ScreenToClient(wxGetMousePosition()));
    }, kDragScrollTimer);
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
    layout_.Changed(text_.Assign(bytes));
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
    Edited(text_.Replace(from, to, bytes, edit));
}

void DrawnRecordBox::Edited(const RecordText::Change& change)
{
    layout_.Changed(change);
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
    Edited(text_.Undo());
}

void DrawnRecordBox::Redo()
{
    if (!text_.CanRedo())
        return;
    if (observer_)
        observer_->TextReplacing(text_.NextRedo().at, text_.NextRedo().removed);
    Edited(text_.Redo());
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

    const bool focused = HasFocus();
    const wxColour selectionBack = focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : wxColour(0xD8, 0xD8, 0xD8);
    const wxColour selectionText = focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : colour_;
    const std::size_t selectionStart = GetSelectionStart(), selectionEnd = GetSelectionEnd();
    const double left = xOffset_, right = xOffset_ + client.x;

    const std::size_t firstRow = static_cast<std::size_t>(std::max(0, update.y / lineHeight_));
    const std::size_t lastRow = static_cast<std::size_t>(std::max(0, (update.GetBottom() + lineHeight_) / lineHeight_));
    for (std::size_t row = firstRow; row <= lastRow && topLine_ + row < text_.LineCount(); ++row) {
        const std::size_t line = topLine_ + row;
        const double y = static_cast<double>(row) * lineHeight_;
        const std::size_t start = text_.LineStart(line), end = text_.LineEnd(line);

        // The selected part of the line, with a blank's width for a selected line break.
        double selectedFrom = 0, selectedTo = 0;
        if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd >= start &&
            !(selectionEnd == start && line > 0)) {
            selectedFrom = selectionStart <= start ? 0 : layout_.X(selectionStart);
            selectedTo = selectionEnd > end ? layout_.X(end) + spaceWidth_ : layout_.X(selectionEnd);
            gc->SetBrush(wxBrush(selectionBack));
            gc->DrawRectangle(selectedFrom - left + kMargin, y, selectedTo - selectedFrom, lineHeight_);
        }

        // Each run at the x it was measured at, so what is drawn is where the caret and
        // the mouse find it; the selected part again in the selection's colour.
        const auto drawRuns = [&](const wxColour& colour) {
            gc->SetFont(font_, colour);
            layout_.VisitRuns(line, left, right, [&](std::size_t at, std::size_t length, double x, const std::vector<float>&) {
                const std::string_view bytes = std::string_view(text_.Bytes()).substr(at, length);
                if (bytes.find_first_not_of(" \t") == std::string_view::npos)
                    return;
                if (const char* name = length == 1 ? ControlName(static_cast<unsigned char>(bytes[0])) : nullptr) {
                    DrawControl(*gc, name, x - left + kMargin, y, colour);
                    gc->SetFont(font_, colour);
                    return;
                }
                const std::string shown = ShownText(bytes);
                gc->DrawText(wxString::FromUTF8(shown.data(), shown.size()), x - left + kMargin, y);
            });
        };
        drawRuns(colour_);
        if (selectedTo > selectedFrom) {
            // Saved and restored rather than reset: resetting would also drop the clip to
            // the box's own area, and the lines after would be drawn over its neighbours
            // (the scroll bars) until they are next drawn themselves.
            gc->PushState();
            gc->Clip(selectedFrom - left + kMargin, y, selectedTo - selectedFrom, lineHeight_);
            drawRuns(selectionText);
            gc->PopState();
        }
    }

    if (focused) {
        const wxPoint at = PointFromPosition(caret_);
        PlaceInputMethod(*this, wxRect(at.x, at.y, std::max(1, caretWidth_), lineHeight_));
        if (caretShown_ && caretWidth_ > 0) {
            // Overwriting, the caret covers the character that typing replaces.
            double width = caretWidth_;
            if (overwrite_ && caret_ < text_.LineEnd(text_.LineOf(caret_)))
                width = std::max(width, layout_.X(text_.NextCharacter(caret_)) - layout_.X(caret_));
            gc->SetBrush(wxBrush(width > caretWidth_ ? wxColour(colour_.Red(), colour_.Green(), colour_.Blue(), 96) : colour_));
            gc->DrawRectangle(at.x, at.y, width, lineHeight_);
        }
    }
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

void DrawnRecordBox::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    const bool ctrl = (modifiers & wxMOD_CONTROL) != 0, shift = (modifiers & wxMOD_SHIFT) != 0;
    const bool plainCtrl = modifiers == wxMOD_CONTROL, plainShift = modifiers == wxMOD_SHIFT;
    const bool selection = anchor_ != caret_;
    const std::size_t line = text_.LineOf(caret_);
    const auto toLine = [&](std::ptrdiff_t lines) {
        const auto target = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(line) + lines, 0,
                                                       static_cast<std::ptrdiff_t>(text_.LineCount()) - 1);
        MoveCaret(layout_.PositionAt(static_cast<std::size_t>(target), column_), shift, true);
    };

    switch (key) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        if (selection && !shift)
            return MoveCaret(GetSelectionStart(), false);
        return MoveCaret(ctrl ? text_.PreviousWord(caret_) : text_.PreviousCharacter(caret_), shift);
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (selection && !shift)
            return MoveCaret(GetSelectionEnd(), false);
        return MoveCaret(ctrl ? text_.NextWord(caret_) : text_.NextCharacter(caret_), shift);
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return toLine(-1);
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return toLine(1);
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        ScrollTo(topLine_ > static_cast<std::size_t>(PageLines()) ? topLine_ - PageLines() : 0, xOffset_);
        return toLine(-PageLines());
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        ScrollTo(topLine_ + PageLines(), xOffset_);
        return toLine(PageLines());
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return MoveCaret(ctrl ? 0 : text_.LineStart(line), shift);
    case WXK_END:
    case WXK_NUMPAD_END:
        return MoveCaret(ctrl ? text_.Size() : text_.LineEnd(line), shift);
    case WXK_BACK:
        if (selection)
            return DeleteSelection();
        if (ctrl)
            return Replace(text_.PreviousWord(caret_), caret_, std::string());
        return Replace(text_.PreviousCodePoint(caret_), caret_, std::string(), RecordText::Edit::Backspace);
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        if (plainShift)
            return CutSelection();
        if (selection)
            return DeleteSelection();
        if (ctrl)
            return Replace(caret_, text_.NextWord(caret_), std::string());
        return Replace(caret_, text_.NextCharacter(caret_), std::string(), RecordText::Edit::Delete);
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // A line break the user types is CR LF; pasted and imported text is not touched.
        return Replace(GetSelectionStart(), GetSelectionEnd(), "\r\n", RecordText::Edit::Typing);
    case WXK_TAB:
        // Tab moves on to the next control, as in any text box of a form.
        // Ctrl+Tab types a tab, as in GTK's text boxes.
        if (!ctrl) {
            Navigate(shift ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            return;
        }
        if (plainCtrl)
            return Replace(GetSelectionStart(), GetSelectionEnd(), "\t", RecordText::Edit::Typing);
        break;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
        if (plainCtrl)
            return CopySelection();
        if (plainShift)
            return PasteClipboard();
        if (modifiers == wxMOD_NONE) { // typing replaces the character after the caret, or not
            overwrite_ = !overwrite_;
            caretShown_ = true;
            return Refresh();
        }
        break;
    default:
        break;
    }
    if (ctrl && (modifiers & wxMOD_ALT) == 0) {
        switch (key) {
        case 'A': return SelectAll();
        case 'C': return CopySelection();
        case 'X': return CutSelection();
        case 'V': return PasteClipboard();
        case 'Z': return shift ? Redo() : Undo();
        case 'Y': return Redo();
        default: break;
        }
    }
    event.Skip(); // a character: it comes as a char event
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
    menu.Append(wxID_PASTE);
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
