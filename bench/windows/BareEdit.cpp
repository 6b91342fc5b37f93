// bare-edit: the baseline of the record box on Windows. A window " Bare" with nothing
// but a multi-line EDIT control made as Kelvane's record box is (the same styles, a
// Unicode control, the same Mincho font at 16 pixels) and a Reset button that puts the
// clipboard's CF_TEXT into it with the system's own conversion, as plainly as Windows
// allows.
#include "export/windows/WindowsApi.h"

#include <string>

namespace {

HWND edit = nullptr;
constexpr int kResetId = 2;

std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            const int length = static_cast<int>(strnlen(bytes, GlobalSize(data)));
            text.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes, length, nullptr, 0)));
            MultiByteToWideChar(CP_ACP, 0, bytes, length, text.data(), static_cast<int>(text.size()));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kResetId) {
            SetWindowTextW(edit, ClipboardText().c_str());
            return 0;
        }
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareEditWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"BareEditWindow", L" Bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 460,
                                  nullptr, nullptr, instance, nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                        ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
    edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, 15, 12, 565, 263, window, nullptr, instance, nullptr);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    // The record box's font, as wx makes it: 12 points at 96 pixels per inch.
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_DONTCARE, L"IPA明朝");
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    CreateWindowExW(0, L"BUTTON", L"Reset", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 212, 280, 62, 23, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kResetId)), instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
