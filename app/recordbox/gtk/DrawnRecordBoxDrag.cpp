// The record box's drags to and from other programs, as GTK's text boxes have them: text
// dragged over the box shows the drop caret where it would go and goes in there when
// dropped, as one undo step; the selection dragged out of the box can be dropped in
// another program, and goes from the box when that program moves it (not when it copies
// it). Dropped on the box again, it moves (or with Ctrl is copied) within the box as a
// drag that never left it does: one step, which one Undo takes back.
#include <optional>
#include <string>

#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/recordbox/gtk/RecordDrag.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"

class DrawnRecordBox::DropTarget : public wxDropTarget {
public:
    explicit DropTarget(DrawnRecordBox& box) : wxDropTarget(new RecordDragData), box_(box) { }

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override
    {
        if (wxDropTarget::OnDragOver(x, y, suggested) == wxDragNone) { // no text
            box_.DragLeft();
            return wxDragNone;
        }
        return box_.DragOver(wxPoint(x, y), suggested);
    }

    void OnLeave() override { box_.DragLeft(); }

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override
    {
        if (!GetData()) {
            box_.DragLeft();
            return wxDragNone;
        }
        return box_.Dropped(wxPoint(x, y), static_cast<RecordDragData*>(GetDataObject())->Bytes(), suggested);
    }

private:
    DrawnRecordBox& box_;
};

void DrawnRecordBox::AcceptDrops()
{
    SetDropTarget(new DropTarget(*this));
}

std::optional<std::size_t> DrawnRecordBox::DropCaret() const
{
    if (moving_ && moving_->started)
        return moving_->dropAt;
    return dragOverAt_;
}

void DrawnRecordBox::DragOut()
{
    // The bytes the drag took, whatever the selection is now.
    Outgoing outgoing;
    outgoing.start = moving_->start;
    outgoing.end = moving_->end;
    outgoing.bytes = text_.Bytes().substr(outgoing.start, outgoing.end - outgoing.start);
    // The drag takes the pointer from here: the box lets it go, and shows no drop caret
    // until the drag comes back over it.
    moving_.reset();
    buttonHeld_ = false;
    selectScroll_.Stop();
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxCursor(wxCURSOR_IBEAM));
    Refresh();

    // A close asked for meanwhile ends the drag, then the window: closed under the drag,
    // the window would go while the drag still waits for it, for ever.
    wxWindow* top = wxGetTopLevelParent(this);
    const auto closing = [this](wxCloseEvent& event) {
        if (!outgoing_ || !event.CanVeto())
            return event.Skip();
        outgoing_->closeAsked = true;
        event.Veto();
        CancelDrag();
    };
    if (top)
        top->Bind(wxEVT_CLOSE_WINDOW, closing);
    outgoing_ = outgoing;
    const wxDragResult result = DragBytes(*this, outgoing.bytes);
    outgoing = *outgoing_;
    outgoing_.reset();
    if (top)
        top->Unbind(wxEVT_CLOSE_WINDOW, closing);
    DragLeft();
    if (outgoing.closeAsked && top) {
        top->Close();
        return;
    }
    // Moved to another program: the dragged bytes go, as one step of their own, if they
    // are still where they were (the text may have changed during the drag). Dropped on
    // the box again, they have moved already.
    if (!outgoing.droppedBack && result == wxDragMove && outgoing.StillAt(text_.Bytes()))
        Replace(outgoing.start, outgoing.end, std::string());
}

wxDragResult DrawnRecordBox::DragOver(const wxPoint& point, wxDragResult suggested)
{
    const std::size_t at = PositionFromPoint(point);
    if (dragOverAt_ != at) {
        dragOverAt_ = at;
        Refresh();
    }
    // The box's own selection moves unless Ctrl is held, as within the box; text from
    // elsewhere is moved or copied as its program and the keys held suggest.
    if (outgoing_)
        return wxGetMouseState().ControlDown() ? wxDragCopy : wxDragMove;
    return suggested;
}

void DrawnRecordBox::DragLeft()
{
    if (!dragOverAt_)
        return;
    dragOverAt_.reset();
    Refresh();
}

wxDragResult DrawnRecordBox::Dropped(const wxPoint& point, const std::string& bytes, wxDragResult suggested)
{
    DragLeft();
    const std::size_t at = PositionFromPoint(point);
    if (outgoing_) {
        outgoing_->droppedBack = true;
        // The dragged bytes move within the box, if they are still where they were;
        // otherwise they go in here as bytes from elsewhere would.
        if (outgoing_->StillAt(text_.Bytes()))
            editor_.MoveBytes(outgoing_->start, outgoing_->end, at, suggested == wxDragCopy);
        else
            Replace(at, at, outgoing_->bytes);
        return suggested;
    }
    if (bytes.empty())
        return wxDragNone;
    Replace(at, at, bytes);
    return suggested;
}
