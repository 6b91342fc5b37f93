// record-box-timing TITLE [KEYS]: times the record box of the window named TITLE (Kelvane, or
// the bare edit control it is measured against) from another program, through the
// Windows API, each step until the window has handled and drawn it:
//   reset   Reset pressed (the clipboard's record put into the box);
//   start   a key typed near the record's start (the mean of a burst of KEYS, 20);
//   end     a key typed at its end (likewise).
// Prints "reset START_KEY END_KEY" in seconds, for a script to divide by the baseline's.
#include "export/windows/WindowsApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

HWND box = nullptr, reset = nullptr;

BOOL CALLBACK FindControls(HWND control, LPARAM)
{
    wchar_t className[32] = {}, text[32] = {};
    GetClassNameW(control, className, 32);
    if (lstrcmpiW(className, L"Edit") == 0 && (GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE))
        box = control;
    SendMessageW(control, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    if (lstrcmpiW(className, L"Button") == 0 && lstrcmpW(text, L"Reset") == 0)
        reset = control;
    return TRUE;
}

double Now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Until the box has drawn what changed: a sent message waits for its thread.
void Drawn()
{
    RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageW(box, WM_NULL, 0, 0);
}

int keys = 20;

double KeyBurst(LPARAM where)
{
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(where), where);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    Drawn();
    const double start = Now();
    for (int i = 0; i < keys; ++i) {
        SendMessageW(box, WM_CHAR, 'x', 1);
        Drawn();
    }
    return (Now() - start) / keys;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: record-box-timing TITLE [KEYS]\n");
        return 2;
    }
    if (argc == 3)
        keys = std::max(1, std::atoi(argv[2]));
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window)
        return 1;
    EnumChildWindows(window, FindControls, 0);
    if (!box || !reset) {
        std::fprintf(stderr, "record-box-timing: no record box or Reset button in %s\n", argv[1]);
        return 1;
    }
    double start = Now();
    SendMessageW(reset, BM_CLICK, 0, 0);
    Drawn();
    const double resetTime = Now() - start;
    const double startKey = KeyBurst(10);
    const double endKey = KeyBurst(-1);
    std::printf("%.6f %.6f %.6f\n", resetTime, startKey, endKey);
    return 0;
}
