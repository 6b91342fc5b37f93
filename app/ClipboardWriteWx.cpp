// Writing the clipboard where wx's clipboard keeps bytes as they are: plain text
// (CF_TEXT on Windows) as a custom format, owned by wx's own window (an owner window is
// what Windows needs to set the clipboard). There is no primary selection there.
#include "Clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace Clipboard {

void WriteText(const std::string& bytes)
{
    wxClipboardLocker locker;
    if (!locker)
        return;
    auto* data = new wxCustomDataObject(wxDataFormat(wxDF_TEXT));
    data->SetData(bytes.size() + 1, bytes.c_str()); // plain text ends with its NUL
    wxTheClipboard->SetData(data);
}

void WritePrimarySelection(const std::string&) {}

} // namespace Clipboard
