// set-clipboard-text FILE: puts FILE's bytes on the Windows clipboard as CF_TEXT, exactly
// (bare LF, bytes of any code page), as another Windows program would put its text.
// The text stays on the clipboard after this program ends.
#include "export/windows/WindowsApi.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: set-clipboard-text FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "set-clipboard-text: cannot read %s\n", argv[1]);
        return 2;
    }
    // An owner window of its own: SetClipboardData needs one.
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    char* copy = data ? static_cast<char*>(GlobalLock(data)) : nullptr;
    if (!copy || !OpenClipboard(owner)) {
        std::fprintf(stderr, "set-clipboard-text: no clipboard\n");
        return 1;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    GlobalUnlock(data);
    EmptyClipboard();
    const bool set = SetClipboardData(CF_TEXT, data) != nullptr;
    CloseClipboard();
    if (!set) {
        std::fprintf(stderr, "set-clipboard-text: the clipboard took nothing\n");
        return 1;
    }
    return 0;
}
