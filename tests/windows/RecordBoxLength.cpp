// record-box-length TITLE MILLISECONDS: the length in characters of the record box (the
// multi-line edit control) of the window named TITLE, asked without waiting longer
// than MILLISECONDS for the program; "busy" when it did not answer in that time.
#include "export/windows/WindowsApi.h"

#include <cstdio>
#include <cstdlib>

namespace {

HWND box = nullptr;

BOOL CALLBACK FindBox(HWND control, LPARAM)
{
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    if (lstrcmpiW(className, L"Edit") == 0 && (GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE))
        box = control;
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: record-box-length TITLE MILLISECONDS\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window)
        return 1;
    EnumChildWindows(window, FindBox, 0);
    if (!box)
        return 1;
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, static_cast<UINT>(std::atoi(argv[2])), &length))
        std::printf("busy\n");
    else
        std::printf("%lu\n", static_cast<unsigned long>(length));
    return 0;
}
