#pragma once

#include <string>

class wxColour;
class wxFont;
class wxPoint;
class wxSize;
class wxString;
class wxWindow;

// The record box, `Memo1`: a multi-line text box that shows the record as the system's
// 8-bit text and keeps its bytes exactly. What the form asks of it; each toolkit has its
// own, built by CMake:
//   DrawnRecordBox   GTK: a box the program draws itself; it holds the bytes as they
//                    are and lays out only what it shows
//   EditRecordBox    Windows: the system's edit control, holding the ANSI code page's
//                    bytes as they are
// Each is a window of its own, and is destroyed with its parent, as any wx control.
class RecordBox {
public:
    // The toolkit's record box, a child of `parent`.
    static RecordBox* Create(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);

    virtual wxWindow& Window() = 0;
    virtual std::string GetBytes() const = 0;
    // Replaces the whole text; the bytes are taken, not copied (a record can be 100 MB).
    virtual void SetBytes(std::string bytes) = 0;
    virtual bool IsEmpty() const { return GetBytes().empty(); }
    virtual void SetLook(const wxFont& font, const wxColour& colour) = 0;

protected:
    RecordBox() = default;
    ~RecordBox() = default; // its window destroys it
    RecordBox(const RecordBox&) = delete;
    RecordBox& operator=(const RecordBox&) = delete;
};
