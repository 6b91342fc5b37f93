#include "app/recordbox/gtk/DrawnRecordBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/platform/Clipboard.h"
#include "app/platform/gtk/PrimarySelection.h"
#include "app/recordbox/gtk/AccessibleLink.h"
#include "app/recordbox/gtk/DrawnBoxSupport.h"
#include "app/recordbox/gtk/InputMethod.h"
#include "app/recordbox/gtk/RecordBoxAccessible.h"
#include "app/recordbox/gtk/PangoMeasure.h"

namespace {

constexpr int kBlinkMilliseconds = 530;
enum { kBlinkTimer = 1, kSelectScrollTimer };
constexpr double kWidestScroll = INT_MAX / 2; // scroll bar positions are ints

} // namespace

// Measures with a context of its own, given the same font settings as the box's paint
// context, and lays the text out as the context draws it, so that what is measured is
// what is drawn.
class DrawnRecordBox::Measure : public TextMeasure {
public:
    Measure() : context_(wxGraphicsRenderer::GetDefaultRenderer()->CreateMeasuringContext()) { }

    void SetFont(const wxFont& font)
    {
        if (!context_)
            return;
        UseSystemFontSettings(*context_, font);
        context_->SetFont(font, *wxBLACK);
        pango_.Use(static_cast<cairo_t*>(context_->GetNativeContext()), font.GetNativeFontInfo()->description);
    }

    void Stops(std::string_view text, std::vector<Stop>& stops) override { pango_.Stops(text, stops); }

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
    PangoMeasure pango_;
};

DrawnRecordBox::DrawnRecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxWindow(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB | wxWANTS_CHARS | wxBORDER_NONE,
               name),
      measure_(std::make_unique<Measure>()), document_(*measure_), blink_(this, kBlinkTimer),
      selectScroll_(this, kSelectScrollTimer)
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
    OnTripleClick(*this, [this](const wxPoint& point) { SelectUnit(point, RecordEditor::Unit::Line); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndPress(); });
    Bind(wxEVT_MOUSEWHEEL, &DrawnRecordBox::OnWheel, this);
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent&) { SetFocus(); });
    Bind(wxEVT_MIDDLE_UP, &DrawnRecordBox::OnMiddleUp, this);
    Bind(wxEVT_CONTEXT_MENU, &DrawnRecordBox::OnContextMenu, this);
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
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
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            caretShown_ = !caretShown_;
            const wxPoint at = CaretPoint();
            RefreshRect(wxRect(at.x - 1, at.y, caretWidth_ + 2, lineHeight_));
        },
        kBlinkTimer);
    // While a drag is held outside the text, the view keeps moving towards the pointer
    // (the further out, the faster) and the selection with it, as in GTK's text boxes.
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            if (!buttonHeld_ || !wxGetMouseState().LeftIsDown())
                return EndPress();
            FollowPointer(ScreenToClient(wxGetMousePosition()));
        },
        kSelectScrollTimer);
    AcceptDrops();
    inputMethod_ = std::make_unique<InputMethod>(*this, [this] { CompositionChanged(); });
    MakeAccessible(*this);
}

TextMeasure& DrawnRecordBox::Measurer()
{
    return *measure_;
}

DrawnRecordBox::~DrawnRecordBox()
{
    if (primaryOffered_)
        Clipboard::WithdrawPrimarySelection();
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
    widest_ = {};
    caretReach_ = 0;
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
    return editor_.SelectedBytes();
}

void DrawnRecordBox::SetBytes(std::string bytes)
{
    editor_.Assign(std::move(bytes));
}

void DrawnRecordBox::InsertBytes(const std::string& bytes)
{
    editor_.InsertOverSelection(bytes);
}

void DrawnRecordBox::ReplaceBytes(std::size_t from, std::size_t to, const std::string& bytes)
{
    editor_.Replace(from, to, bytes);
}

void DrawnRecordBox::TextReplacing(std::size_t at, std::size_t removed)
{
    if (observer_)
        observer_->TextReplacing(at, removed);
}

void DrawnRecordBox::TextReplaced(const RecordText::Change& change)
{
    if (change.whole || change.removed > 0 || change.inserted > 0)
        moving_.reset(); // the bytes a drag in the box took may be gone: it moves nothing
    if (change.whole) {  // a new record: shown from its start
        topLine_ = 0;
        xOffset_ = 0;
        widest_ = {};
        caretReach_ = 0;
    } else if (widest_.line >= change.firstLine && widest_.line <= change.firstLine + change.linesRemoved) {
        // The widest line was edited, or taken away: what is left of it counts now, and
        // the lines in view, as they are shown.
        widest_ = {change.firstLine, layout_.EstimatedWidth(change.firstLine)};
    } else if (widest_.line > change.firstLine) {
        widest_.line = widest_.line + change.linesInserted - change.linesRemoved;
    }
    EnsureCaretVisible();
    UpdateScrollBars(); // a line grown wider, or the widest narrower, at once
    Refresh();
    if (observer_)
        observer_->TextReplaced(change);
}

void DrawnRecordBox::SelectionMoved()
{
    caretShown_ = true;
    OfferPrimarySelection();
    EnsureCaretVisible();
    Refresh();
    if (observer_)
        observer_->SelectionMoved();
}

void DrawnRecordBox::OverwriteSwitched()
{
    caretShown_ = true;
    Refresh();
}

void DrawnRecordBox::ScrollPage(int direction)
{
    const std::size_t page = PageLines();
    ScrollTo(direction < 0 ? (topLine_ > page ? topLine_ - page : 0) : topLine_ + page, xOffset_);
}

void DrawnRecordBox::WriteClipboard(const std::string& bytes)
{
    Clipboard::WriteText(bytes);
}

std::optional<std::string> DrawnRecordBox::ReadClipboard()
{
    return Clipboard::ReadText();
}

void DrawnRecordBox::FocusNext(bool backward)
{
    Navigate(backward ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
}

void DrawnRecordBox::OfferPrimarySelection()
{
    // Selected text becomes the primary selection, byte for byte, once the events of
    // this moment are handled (a drag changes the selection many times): offered, its
    // bytes copied only when another program asks for them.
    if (!editor_.HasSelection() || primaryPending_)
        return;
    primaryPending_ = true;
    CallAfter([this] {
        primaryPending_ = false;
        if (!editor_.HasSelection())
            return;
        primaryOffered_ = true;
        wxWeakRef<DrawnRecordBox> self(this);
        Clipboard::OfferPrimarySelection([self] { return self ? self->GetSelectedBytes() : std::string(); });
    });
}

std::size_t DrawnRecordBox::PageLines() const
{
    return static_cast<std::size_t>(std::max(1, GetClientSize().y / lineHeight_));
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
    return layout_.PositionAt(line, static_cast<double>(point.x) - kMargin + xOffset_);
}

void DrawnRecordBox::EnsureCaretVisible()
{
    const std::size_t caret = editor_.Caret(), line = text_.LineOf(caret);
    const std::size_t page = PageLines();
    std::size_t top = topLine_;
    if (line < top)
        top = line;
    else if (line >= top + page)
        top = line - page + 1;
    const double x = layout_.X(caret), width = TextWidth();
    double offset = xOffset_;
    if (x < offset)
        offset = std::max(0.0, x - width / 4);
    else if (x + caretWidth_ > offset + width)
        offset = x - width * 3 / 4;
    // The range reaches a quarter of the view past the caret, set again only once the
    // caret comes near its end or lies a view's width before it: typing at the end of a
    // long line changes the scroll bar once in many keys, not at every key.
    if (x + caretWidth_ + spaceWidth_ > caretReach_ || x + width < caretReach_)
        caretReach_ = x + width / 4;
    WidenRange();
    ScrollTo(top, offset);
}

void DrawnRecordBox::ScrollTo(std::size_t topLine, double xOffset)
{
    const std::size_t page = PageLines();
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

void DrawnRecordBox::WidenRange()
{
    // The horizontal range follows the widest line shown so far, as in other editors
    // (knowing the widest of all lines would mean measuring every line), and reaches a
    // little past the caret. A line in view that grows widens it at once; when the widest
    // line is made narrower or taken away, it narrows to the widest that is left in view.
    const std::size_t last = std::min(text_.LineCount(), topLine_ + PageLines() + 1);
    if (widest_.line >= topLine_ && widest_.line < last)
        widest_.width = layout_.EstimatedWidth(widest_.line);
    for (std::size_t line = topLine_; line < last; ++line)
        if (const double width = layout_.EstimatedWidth(line); width > widest_.width)
            widest_ = {line, width};
    scrollWidth_ = std::min(std::max(widest_.width + spaceWidth_, caretReach_), kWidestScroll);
}

void DrawnRecordBox::UpdateScrollBars()
{
    WidenRange();
    const int lines = static_cast<int>(std::min<std::size_t>(text_.LineCount(), INT_MAX));
    const int page = static_cast<int>(std::min<std::size_t>(PageLines(), INT_MAX));
    const int width = std::max(TextWidth(), static_cast<int>(std::ceil(scrollWidth_)));
    if (followingBar_ != wxVERTICAL)
        SetScrollbar(wxVERTICAL, static_cast<int>(topLine_), page, lines);
    if (followingBar_ != wxHORIZONTAL)
        SetScrollbar(wxHORIZONTAL, static_cast<int>(xOffset_), TextWidth(), width);
    ShowScrollable(*this, wxVERTICAL, lines > page);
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
    else {
        // The range holds a long line's width as estimated from what was measured of it.
        // The lines in view are placed as far as the view goes first (measured before
        // their ends when the bar went to the end of its range, as Ctrl+End has them), so
        // that the view lands on their text.
        const bool toEnd = at + TextWidth() >= scrollWidth_ - 1;
        const std::size_t last = std::min(text_.LineCount(), topLine_ + PageLines() + 1);
        for (std::size_t line = topLine_; line < last; ++line)
            if (toEnd)
                layout_.X(text_.LineEnd(line));
            else
                layout_.RunsFrom(line, at + TextWidth());
        WidenRange();
        ScrollTo(topLine_, toEnd ? scrollWidth_ - TextWidth() : at);
    }
    followingBar_ = 0;
}

void DrawnRecordBox::OnWheel(wxMouseEvent& event)
{
    const double steps = static_cast<double>(event.GetWheelRotation()) / std::max(1, event.GetWheelDelta());
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown())
        ScrollTo(topLine_,
                 xOffset_ + (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? 1 : -1) * steps * spaceWidth_ * 8);
    else {
        const double lines = -steps * event.GetLinesPerAction();
        const double top = std::max(0.0, static_cast<double>(topLine_) + lines);
        ScrollTo(static_cast<std::size_t>(std::lround(top)), xOffset_);
    }
}

RecordBox* RecordBox::Create(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
{
    return new DrawnRecordBox(parent, pos, size, name);
}
