// hang-clipboard: owns the Windows clipboard with text it promises to render on request
// (delayed rendering) and never renders: a request for it is never answered. Runs until
// it is killed.
#include "export/windows/WindowsApi.h"

#include <cstdio>

int main()
{
    HWND owner = CreateWindowExA(0, "STATIC", "hang-clipboard", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!owner || !OpenClipboard(owner)) {
        std::fprintf(stderr, "hang-clipboard: no clipboard\n");
        return 1;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, nullptr); // rendered on request: never
    CloseClipboard();
    std::printf("owning\n");
    std::fflush(stdout);
    for (;;)
        Sleep(INFINITE); // no message is ever handled
}
