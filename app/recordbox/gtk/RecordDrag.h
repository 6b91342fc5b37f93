#pragma once

#include <string>

#include <wx/dataobj.h>
#include <wx/dnd.h>

class wxWindow;

// A record's bytes as the data of a drag to or from another program: offered and taken
// as UTF8_STRING and text/plain;charset=utf-8, byte for byte, as the clipboard takes them.
class RecordDragData : public wxDataObject {
public:
    explicit RecordDragData(std::string bytes = {}) : bytes_(std::move(bytes)) { }
    const std::string& Bytes() const { return bytes_; }

    wxDataFormat GetPreferredFormat(Direction direction = Get) const override;
    size_t GetFormatCount(Direction direction = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction direction = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buffer) const override;
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override;

private:
    std::string bytes_;
};

// Drags `bytes` out of `window` until they are dropped. Called from the window's handler
// of a motion event with the first button held (GTK starts a drag from that event), with
// the mouse not captured. What the drop did: wxDragMove when the program that took them
// moved them (so they are to go from the window), wxDragCopy when it copied them, and
// wxDragCancel when nothing took them.
//
// A drop that is not over within the clipboard's wait for an owner (Clipboard::
// kOwnerTimeout) once the button is let go, with no sign of the program that took it
// (it hangs, or died), is given up: the drag ends as wxDragCancel and the window has
// the keyboard and the mouse back.
wxDragResult DragBytes(wxWindow& window, const std::string& bytes);

// Ends the drag DragBytes is waiting for, if any, as wxDragCancel (the window is asked
// to close meanwhile, say).
void CancelDrag();
