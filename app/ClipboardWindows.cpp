// The Windows clipboard's CF_TEXT: the system's 8-bit code page, up to its NUL.
#include "Clipboard.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace Clipboard {

std::optional<std::string> ReadText(std::chrono::milliseconds)
{
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The handle's size bounds the copy even if an owner left out the NUL.
            const SIZE_T size = GlobalSize(data);
            text.emplace(bytes, strnlen(bytes, size));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::optional<std::string> ReadPrimarySelection(std::chrono::milliseconds timeout)
{
    return ReadText(timeout);
}

// CF_TEXT, through wx's clipboard, which owns it with a window of its own (an owner
// window is what SetClipboardData needs).
void WriteText(const std::string& bytes)
{
    wxClipboardLocker locker;
    if (!locker)
        return;
    auto* data = new wxCustomDataObject(wxDataFormat(wxDF_TEXT));
    data->SetData(bytes.size() + 1, bytes.c_str()); // CF_TEXT ends with its NUL
    wxTheClipboard->SetData(data);
}

void WritePrimarySelection(const std::string&) {}

} // namespace Clipboard
