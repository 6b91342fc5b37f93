// The Windows clipboard's CF_TEXT: the system's 8-bit code page, up to its NUL.
//
// GetClipboardData asks an owner that renders on request (delayed rendering) for its
// data and waits for it without end, with the clipboard open: no other program can open
// it meanwhile. So the read runs on a thread of its own, and the window's thread waits
// for it at most the owner's time, asleep. Before it opens the clipboard, the reading
// thread asks the owner's window for a sign of life within that same time (an owner that
// does not handle its messages cannot render either): one that gives none is treated as
// an empty clipboard, and the clipboard is never opened for it, so a read given up on
// keeps nothing from other programs. (An owner that handles its messages but then does
// not render holds up every program that reads the clipboard, on Windows itself too.)
// A read that the window's thread has given up finishes on its own and frees what it
// shares with the caller itself. Nothing thrown leaves the reading thread: a failure
// there, as a text too large to copy, is no text.
#include "app/platform/Clipboard.h"

#include "export/windows/WindowsApi.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <atomic>
#include <cstring>

namespace Clipboard {
namespace {

struct Read {
    HANDLE done = nullptr;
    DWORD ownerTimeoutMs = 0;
    std::optional<std::string> text;
    std::atomic<int> owners{2}; // the reading thread and the caller

    void Release() noexcept
    {
        if (--owners == 0) {
            CloseHandle(done);
            delete this;
        }
    }
};

// The text, copied while the clipboard is open; nothing when there is none or it cannot
// be copied.
std::optional<std::string> TextNow() noexcept
{
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            try {
                // The handle's size bounds the copy even if an owner left out the NUL.
                text.emplace(bytes, strnlen(bytes, GlobalSize(data)));
            } catch (...) {
                text.reset();
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Whether the clipboard's owner, if any, handles its messages within `timeoutMs`.
bool OwnerAnswers(DWORD timeoutMs) noexcept
{
    HWND owner = GetClipboardOwner();
    if (!owner)
        return true; // no owner: nothing is rendered on request
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(owner, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &result) != 0;
}

DWORD WINAPI ReadThread(void* data) noexcept
{
    auto* read = static_cast<Read*>(data);
    if (OwnerAnswers(read->ownerTimeoutMs))
        read->text = TextNow();
    SetEvent(read->done);
    read->Release();
    return 0;
}

// An owner window of this very thread renders when asked, within GetClipboardData: the
// read is made here, as the thread would wait for itself otherwise.
bool OwnedByThisThread() noexcept
{
    HWND owner = GetClipboardOwner();
    return owner && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId();
}

} // namespace

std::optional<std::string> ReadText(std::chrono::milliseconds timeout)
{
    if (OwnedByThisThread())
        return TextNow();
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!done)
        return std::nullopt; // no way to bound the wait: as a clipboard that cannot be opened
    auto* read = new (std::nothrow) Read;
    if (!read) {
        CloseHandle(done);
        return std::nullopt;
    }
    read->done = done;
    read->ownerTimeoutMs = static_cast<DWORD>(timeout.count());
    HANDLE thread = CreateThread(nullptr, 0, ReadThread, read, 0, nullptr);
    if (!thread) {
        read->owners = 1;
        read->Release();
        return std::nullopt;
    }
    CloseHandle(thread);
    std::optional<std::string> text;
    if (WaitForSingleObject(done, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0)
        text = std::move(read->text);
    read->Release();
    return text;
}

// Windows makes CF_TEXT of any CF_UNICODETEXT and CF_OEMTEXT by itself, and says so
// without asking the owner.
void AskOffersText(std::function<void(bool offered)> answered)
{
    answered(IsClipboardFormatAvailable(CF_TEXT) != 0);
}

// Written as wx's clipboard keeps bytes as they are: plain text (CF_TEXT) as a custom
// format, owned by wx's own window (an owner window is what Windows needs to set the
// clipboard).
void WriteText(const std::string& bytes)
{
    wxClipboardLocker locker;
    if (!locker)
        return;
    auto* data = new wxCustomDataObject(wxDataFormat(wxDF_TEXT));
    data->SetData(bytes.size() + 1, bytes.c_str()); // plain text ends with its NUL
    wxTheClipboard->SetData(data);
}

} // namespace Clipboard
