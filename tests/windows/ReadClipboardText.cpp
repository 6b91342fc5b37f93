// read-clipboard-text FILE: writes the Windows clipboard's CF_TEXT, up to its NUL, into
// FILE exactly, as another Windows program reads the text. Exit status 1 when the
// clipboard holds no text.
#include "export/windows/WindowsApi.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: read-clipboard-text FILE\n");
        return 2;
    }
    if (!OpenClipboard(nullptr))
        return 1;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (!text) {
        CloseClipboard();
        return 1;
    }
    const std::size_t length = strnlen(text, GlobalSize(data));
    std::ofstream(argv[1], std::ios::binary).write(text, static_cast<std::streamsize>(length));
    GlobalUnlock(data);
    CloseClipboard();
    return 0;
}
