// The record box's mouse: clicks and drags that select characters, words or lines, a
// selection dragged elsewhere in the box (moved, or copied with Ctrl; out of the box, see
// DrawnRecordBoxDrag.cpp), the middle click's paste, and the context menu.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/platform/Clipboard.h"
#include "app/recordbox/gtk/DrawnBoxSupport.h"
#include "app/platform/gtk/PrimarySelection.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"

namespace {

constexpr int kSelectScrollMilliseconds = 50; // a step of the view while a drag is held outside it

} // namespace

void DrawnRecordBox::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        SetFocus();
        if (!HasCapture())
            CaptureMouse();
        buttonHeld_ = true;
        editor_.ByCharacters();
        const std::size_t at = PositionFromPoint(event.GetPosition());
        // A press inside the selection may begin to drag it elsewhere; until the pointer
        // moves, nothing changes.
        if (!event.ShiftDown() && GetSelectionStart() < at && at < GetSelectionEnd())
            moving_ = Moving{event.GetPosition(), at, false, GetSelectionStart(), GetSelectionEnd()};
        else
            MoveCaret(at, event.ShiftDown());
    } else if (type == wxEVT_LEFT_DCLICK)
        SelectUnit(event.GetPosition(), RecordEditor::Unit::Word);
    else if (type == wxEVT_MOTION) {
        if (buttonHeld_ && event.LeftIsDown()) {
            FollowPointer(event.GetPosition());
            // Out of the box, the selection becomes a drag that other programs can take;
            // GTK starts it from this very event.
            if (moving_ && moving_->started && !wxRect(GetClientSize()).Contains(event.GetPosition()))
                return DragOut();
        }
    } else if (type == wxEVT_LEFT_UP) {
        if (moving_)
            EndMove(event.ControlDown());
        EndPress();
    }
    event.Skip(); // focus handling and the like
}

void DrawnRecordBox::EndMove(bool copy)
{
    const Moving moving = *moving_;
    moving_.reset();
    SetCursor(wxCursor(wxCURSOR_IBEAM));
    if (!moving.started) {
        // Only a click: the caret goes where it was.
        MoveCaret(moving.dropAt, false);
        return;
    }
    // The bytes the drag took: the selection may have changed since (a screen reader
    // sets it, say); a change of the text ends the drag (see TextReplaced).
    if (!editor_.MoveBytes(moving.start, moving.end, moving.dropAt, copy))
        Refresh(); // dropped on itself: the drop caret goes
}

void DrawnRecordBox::SelectUnit(const wxPoint& point, RecordEditor::Unit unit)
{
    SetFocus();
    if (!HasCapture())
        CaptureMouse();
    buttonHeld_ = true;
    editor_.SelectUnit(PositionFromPoint(point), unit);
}

void DrawnRecordBox::FollowPointer(const wxPoint& point)
{
    if (moving_) {
        // Dragging the selection: a caret shows where it would go.
        const wxPoint moved = point - moving_->pressed;
        if (!moving_->started && std::abs(moved.x) < wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) &&
            std::abs(moved.y) < wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this))
            return;
        if (!moving_->started)
            SetCursor(wxCursor(wxCURSOR_HAND));
        moving_->started = true;
        moving_->dropAt = PositionFromPoint(point);
        Refresh();
        return;
    }
    editor_.ExtendSelection(PositionFromPoint(point));
    if (wxRect(GetClientSize()).Contains(point))
        selectScroll_.Stop();
    else if (!selectScroll_.IsRunning())
        selectScroll_.Start(kSelectScrollMilliseconds);
}

void DrawnRecordBox::EndPress()
{
    if (moving_) { // the mouse was taken away: nothing moves
        moving_.reset();
        SetCursor(wxCursor(wxCURSOR_IBEAM));
        Refresh();
    }
    buttonHeld_ = false;
    selectScroll_.Stop();
    if (HasCapture())
        ReleaseMouse();
}

void DrawnRecordBox::OnMiddleUp(wxMouseEvent& event)
{
    // X11's primary selection: pasted where the click was, as the desktop's setting says
    // (gtk-enable-primary-paste); with nothing to paste, nothing changes.
    if (!PrimaryPasteEnabled())
        return event.Skip();
    const std::size_t at = PositionFromPoint(event.GetPosition());
    if (std::optional<std::string> text = Clipboard::ReadPrimarySelection()) {
        editor_.MoveCaret(at, false);
        editor_.InsertOverSelection(*text);
    }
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
        at = PointFromPosition(editor_.Caret()) + wxPoint(0, lineHeight_);
    }
    const bool selection = editor_.HasSelection();
    wxMenu menu;
    menu.Append(wxID_UNDO)->Enable(text_.CanUndo());
    menu.Append(wxID_REDO)->Enable(text_.CanRedo());
    menu.AppendSeparator();
    menu.Append(wxID_CUT)->Enable(selection);
    menu.Append(wxID_COPY)->Enable(selection);
    // Paste is enabled once the clipboard's owner says it holds text: the menu opens at
    // once, however slow the owner is, and Paste comes alive while it is open.
    menu.Append(wxID_PASTE)->Enable(false);
    const auto open = std::make_shared<wxMenu*>(&menu);
    Clipboard::AskOffersText([open](bool offered) {
        if (*open)
            (*open)->Enable(wxID_PASTE, offered);
    });
    menu.Append(wxID_DELETE)->Enable(selection);
    menu.AppendSeparator();
    menu.Append(wxID_SELECTALL);

    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    *open = nullptr;
    switch (chosen) {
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
