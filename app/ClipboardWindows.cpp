// The Windows clipboard's CF_TEXT: the system's 8-bit code page, up to its NUL.
//
// GetClipboardData asks an owner that renders on request for its data and waits for it
// without end. So the read runs on a thread of its own, and the window's thread waits
// for it at most the owner's time, asleep. A read that is given up finishes on its own
// when the owner answers, and frees what it shares with the caller itself.
#include "Clipboard.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <cstring>

namespace Clipboard {
namespace {

struct Read {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::optional<std::string> text;
    std::atomic<int> owners{2}; // the reading thread and the caller

    void Release()
    {
        if (--owners == 0) {
            CloseHandle(done);
            delete this;
        }
    }
};

std::optional<std::string> TextNow()
{
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The handle's size bounds the copy even if an owner left out the NUL.
            text.emplace(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

DWORD WINAPI ReadThread(void* data)
{
    auto* read = static_cast<Read*>(data);
    read->text = TextNow();
    SetEvent(read->done);
    read->Release();
    return 0;
}

} // namespace

std::optional<std::string> ReadText(std::chrono::milliseconds timeout)
{
    auto* read = new Read;
    HANDLE thread = CreateThread(nullptr, 0, ReadThread, read, 0, nullptr);
    if (!thread) {
        read->owners = 1;
        read->Release();
        return TextNow();
    }
    CloseHandle(thread);
    std::optional<std::string> text;
    if (WaitForSingleObject(read->done, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0)
        text = std::move(read->text);
    read->Release();
    return text;
}

std::optional<std::string> ReadPrimarySelection(std::chrono::milliseconds timeout)
{
    return ReadText(timeout);
}

} // namespace Clipboard
