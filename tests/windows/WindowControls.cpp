// window-controls TITLE: what a screen reader or a test sees of the window named TITLE,
// through the Windows API: one line for each control inside it,
//   CLASS LEFT TOP WIDTH HEIGHT FOCUSED SEL_START SEL_END FONT_HEIGHT EXTENT_WIDTH EXTENT_HEIGHT FACE TEXT
// with the rectangle inside the window's client area, FOCUSED 1 for the control that
// has the keyboard focus, the selection of an edit control (else -1 -1), the height of
// the control's font in pixels and the extent of its text in that font (0 when it has
// none; measured inside the program, by a hook from window-controls-hook.dll beside this
// program), and the text itself as the system's 8-bit text (a multi-line text's length
// in characters instead). Exit status 1 when there is no such window.
#include "export/windows/WindowsApi.h"

#include <cstdio>
#include <string>

#include "tests/windows/WindowControlsShared.h"

namespace {

HWND focused = nullptr;
POINT origin{};

Measurement* measured = nullptr;
UINT measureMessage = 0;

// Another program's control: its text is asked for, not the window's stored caption.
std::wstring TextOf(HWND control)
{
    std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::string Narrow(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

BOOL CALLBACK Describe(HWND control, LPARAM)
{
    if (!IsWindowVisible(control))
        return TRUE;
    char className[64] = {};
    GetClassNameA(control, className, sizeof className);
    RECT r{};
    GetWindowRect(control, &r);
    const bool multiLine =
        (GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE) != 0 && lstrcmpiA(className, "Edit") == 0;
    long selStart = -1, selEnd = -1;
    if (lstrcmpiA(className, "Edit") == 0) {
        DWORD s = 0, e = 0;
        SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        selStart = static_cast<long>(s);
        selEnd = static_cast<long>(e);
    }
    const std::wstring text = TextOf(control);

    // Measured inside the program, with the control's own font (WindowControlsHook.cpp).
    long fontHeight = 0;
    SIZE extent{};
    std::string face = "-";
    if (measured) {
        measured->valid = 0;
        SendMessageW(control, measureMessage, 0, 0);
        if (measured->valid) {
            fontHeight = measured->fontHeight;
            face = Narrow(measured->face);
            for (char& c : face)
                if (c == ' ')
                    c = '_';
            if (!multiLine) {
                extent.cx = measured->width;
                extent.cy = measured->height;
            }
        }
    }
    std::printf("%s %ld %ld %ld %ld %d %ld %ld %ld %ld %ld %s ", className, r.left - origin.x, r.top - origin.y,
                r.right - r.left, r.bottom - r.top, control == focused ? 1 : 0, selStart, selEnd, fontHeight, extent.cx,
                extent.cy, face.c_str());
    if (multiLine) {
        std::printf("%zu\n", text.size());
    } else {
        std::printf("%s\n", Narrow(text).c_str());
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-controls TITLE\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window)
        return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        focused = info.hwndFocus;
    ClientToScreen(window, &origin);

    // The hook that measures text inside the program, from the DLL beside this program.
    char here[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, here, MAX_PATH);
    std::string dllPath = here;
    dllPath = dllPath.substr(0, dllPath.find_last_of("\\/") + 1) + "window-controls-hook.dll";
    HMODULE dll = LoadLibraryA(dllPath.c_str());
    auto* procedure =
        dll ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, "MeasureHook"))) : nullptr;
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Measurement), kMeasureMapping);
    measureMessage = RegisterWindowMessageW(kMeasureMessage);
    HHOOK hook = procedure
                     ? SetWindowsHookExW(WH_CALLWNDPROC, procedure, dll, GetWindowThreadProcessId(window, nullptr))
                     : nullptr;
    if (hook && mapping)
        measured = static_cast<Measurement*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(Measurement)));
    if (!measured)
        std::fprintf(stderr, "window-controls: cannot measure inside the program\n");

    EnumChildWindows(window, Describe, 0);
    if (hook)
        UnhookWindowsHookEx(hook);
    return 0;
}
