#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/dnd.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "app/recordbox/RecordBox.h"
#include "app/recordbox/pango/RecordDocument.h"
#include "app/recordbox/pango/RecordEditor.h"
#include "app/recordbox/pango/RecordView.h"

class AccessibleLink;
class InputMethod;
class wxGraphicsContext;

// The record box drawn by the program itself: a plain multi-line text box, both scroll
// bars, no wrap, that keeps the record's bytes exactly. It is filled and read as bytes,
// never through wxString, so line ends (CR LF, LF, CR), trailing blanks and bytes that
// are not valid text all stay as they are; such bytes show as U+FFFD. Paste (keys,
// context menu, middle click) puts the clipboard's bytes in as they are, and copy and
// cut put the selected bytes on the clipboard as they are; so does selecting, for the X
// primary selection.
//
// Text dragged from another program and dropped on the box goes in where it is dropped,
// as one undo step; a selection dragged out of the box can be dropped in another program,
// which moves or copies it (see DrawnRecordBoxDrag.cpp).
//
// An input method's composition shows at the caret, in the line, until it is committed
// (see InputMethod and DrawnComposition.cpp).
//
// It lays out only what it shows, so a record of megabytes on one line, as many servers
// send it, shows and takes keys as quickly as one split into lines (see RecordLayout).
//
// What keys, clicks and drops do to the text is the editor's (RecordEditor); the box
// takes the events, scrolls, paints and tells screen readers.
class DrawnRecordBox : public wxWindow, public RecordBox, private RecordView {
public:
    DrawnRecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);
    ~DrawnRecordBox() override;

    wxWindow& Window() override { return *this; }
    std::string GetBytes() const override { return text_.Bytes(); }
    void SetBytes(std::string bytes) override; // replaces the whole text
    bool IsEmpty() const override { return text_.Size() == 0; }
    void InsertBytes(const std::string& bytes);                                    // at the caret, over the selection
    void ReplaceBytes(std::size_t from, std::size_t to, const std::string& bytes); // one undo step
    const RecordText& Text() const { return text_; }
    std::string GetSelectedBytes() const;

    void SetLook(const wxFont& font, const wxColour& colour) override;
    const wxFont& GetTextFont() const { return font_; }
    const wxColour& GetTextColour() const { return colour_; }

    std::size_t GetLength() const { return text_.Size(); }
    std::size_t GetCurrentPos() const { return editor_.Caret(); }
    std::size_t GetSelectionStart() const { return editor_.SelectionStart(); }
    std::size_t GetSelectionEnd() const { return editor_.SelectionEnd(); }
    void SetSelection(std::size_t anchor, std::size_t caret) { editor_.Select(anchor, caret); }
    void GotoPos(std::size_t position) { SetSelection(position, position); }
    void SelectAll() { editor_.SelectAll(); }
    wxPoint PointFromPosition(std::size_t position);
    std::size_t PositionFromPoint(const wxPoint& point);
    void SetCaretWidth(int width);
    std::size_t GetFirstVisibleLine() const { return topLine_; }
    int GetLineHeight() const { return lineHeight_; }

    // The accessible object's link is told of edits and caret moves as the box is, and
    // that the box goes away.
    void SetObserver(AccessibleLink* observer) { observer_ = observer; }

    void CopySelection() { editor_.Copy(); }
    void CutSelection() { editor_.Cut(); }
    void PasteClipboard() { editor_.Paste(); }
    void DeleteSelection() { editor_.DeleteSelection(); }
    void Undo() { editor_.Undo(); }
    void Redo() { editor_.Redo(); }

private:
    class Measure;
    TextMeasure& Measurer();
    static constexpr int kMargin = 2; // between the box's edge and the text

    void Replace(std::size_t from, std::size_t to, const std::string& bytes) { editor_.Replace(from, to, bytes); }
    void MoveCaret(std::size_t position, bool extend) { editor_.MoveCaret(position, extend); }

    // What the editor asks of the box (RecordView).
    void TextReplacing(std::size_t at, std::size_t removed) override;
    void TextReplaced(const RecordText::Change& change) override;
    void SelectionMoved() override;
    void OverwriteSwitched() override;
    std::size_t PageLines() const override;
    void ScrollPage(int direction) override;
    void WriteClipboard(const std::string& bytes) override;
    std::optional<std::string> ReadClipboard() override;
    void FocusNext(bool backward) override;

    void OfferPrimarySelection(); // once the events of this moment are handled
    // Three kinds of pointer work, named apart: selecting (the button held down selects
    // from where it went down), moving (a press inside the selection moves or copies it
    // elsewhere in the box) and dragging (drag and drop with other programs).
    //
    // A press that selects a whole unit (a double click a word, a triple click a line);
    // selecting from it then selects whole units.
    void SelectUnit(const wxPoint& point, RecordEditor::Unit unit);
    // While the button is held: the selection's end, or the moving selection's drop
    // caret, follows the pointer.
    void FollowPointer(const wxPoint& point);
    void EndPress();         // the button let go, or the mouse taken away
    void EndMove(bool copy); // the moving selection moved or copied where it was let go
    // Dragging to and from other programs (DrawnRecordBoxDrag.cpp).
    class DropTarget;
    void AcceptDrops();
    void DragOut(); // the moving selection taken out of the box, to wherever it is dropped
    wxDragResult DragOver(const wxPoint& point, wxDragResult suggested);
    void DragLeft();
    wxDragResult Dropped(const wxPoint& point, const std::string& bytes, wxDragResult suggested);
    std::optional<std::size_t> DropCaret() const; // where a dragged text would go, if one is over the box
    void EnsureCaretVisible();
    void ScrollTo(std::size_t topLine, double xOffset);
    void UpdateScrollBars();
    void WidenRange(); // the horizontal range, from the lines in view and the caret
    int TextWidth() const;

    void DrawControl(wxGraphicsContext& gc, const char* name, double x, double y, const wxColour& colour);
    void OnPaint(wxPaintEvent& event);
    void PaintLine(wxGraphicsContext& gc, std::size_t line, double y);
    void PaintCaret(wxGraphicsContext& gc);
    // The runs of `line` in [left, right) of the layout, each drawn `shift` to the right.
    void DrawRuns(wxGraphicsContext& gc, std::size_t line, double left, double right, double shift, double y,
                  const wxColour& colour);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMiddleUp(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    // The input method's composition (DrawnComposition.cpp): measured when it changes,
    // drawn at the caret over the rest of the line, which moves on past it.
    void CompositionChanged();
    void DrawComposition(wxGraphicsContext& gc);
    double CompositionX(std::size_t byte) const; // from the composition's left edge
    wxPoint CaretPoint();                        // where the caret shows: in the composition while there is one

    std::unique_ptr<Measure> measure_;
    RecordDocument document_;
    const RecordText& text_ = document_.Text(); // read here; changed through document_
    RecordLayout& layout_ = document_.Layout();
    RecordEditor editor_{document_, *this};
    wxFont font_, controlFont_;
    wxColour colour_{*wxBLACK};
    int lineHeight_ = 16;
    float spaceWidth_ = 8;

    std::size_t topLine_ = 0;
    double xOffset_ = 0, scrollWidth_ = 0;
    struct Widest { // the widest line shown so far, as wide as it was when last in view
        std::size_t line = 0;
        double width = 0;
    } widest_;
    double caretReach_ = 0; // how far the range reaches for the caret: a little past it
    int caretWidth_ = 1;
    int followingBar_ = 0; // the scroll bar (wxVERTICAL, wxHORIZONTAL) the view is following
    bool caretShown_ = true, buttonHeld_ = false /* selecting or moving */, primaryPending_ = false,
         primaryOffered_ = false;
    struct Moving {                     // the selection being moved inside the box
        wxPoint pressed;                // where the button went down
        std::size_t dropAt;             // where it would go
        bool started = false;           // whether the pointer has moved far enough
        std::size_t start = 0, end = 0; // the bytes dragged: the selection when the button went down
    };
    std::optional<Moving> moving_; // until the text changes under it
    struct Outgoing {              // the selection dragged out of the box, to another program
        std::size_t start = 0, end = 0;
        std::string bytes;        // what was there: the drop moves them only while they still are
        bool droppedBack = false; // dropped on the box again
        bool closeAsked = false;  // the window was asked to close meanwhile
        bool StillAt(const std::string& text) const
        {
            return end <= text.size() && std::string_view(text).substr(start, end - start) == bytes;
        }
    };
    std::optional<Outgoing> outgoing_;
    std::optional<std::size_t> dragOverAt_;   // where a drag from outside the box would go
    wxTimer blink_, selectScroll_;            // selectScroll_: scrolls while selecting past an edge
    std::vector<CaretStop> compositionStops_; // where a caret stands in it, as drawn
    AccessibleLink* observer_ = nullptr;
    // Last, so that it goes first, while the rest of the box is still whole.
    std::unique_ptr<InputMethod> inputMethod_;
};
