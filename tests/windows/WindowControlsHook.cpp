// The part of window-controls that runs inside the program it looks at, as a hook of
// that program's window thread: a control's font is the program's own, so its text is
// measured there, with that font, on the control's own device context.
#include "export/windows/WindowsApi.h"

#include "tests/windows/WindowControlsShared.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK MeasureHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    static const UINT measure = RegisterWindowMessageW(kMeasureMessage);
    if (code == HC_ACTION && sent && sent->message == measure) {
        HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, kMeasureMapping);
        auto* out = mapping
                        ? static_cast<Measurement*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(Measurement)))
                        : nullptr;
        if (out) {
            *out = Measurement{};
            wchar_t text[512];
            const int length =
                static_cast<int>(SendMessageW(sent->hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text)));
            HDC dc = GetDC(sent->hwnd);
            auto font = reinterpret_cast<HFONT>(SendMessageW(sent->hwnd, WM_GETFONT, 0, 0));
            HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            out->fontHeight = metrics.tmHeight - metrics.tmInternalLeading;
            SIZE extent{};
            if (length > 0 && GetTextExtentPoint32W(dc, text, length, &extent)) {
                out->width = extent.cx;
                out->height = extent.cy;
            }
            GetTextFaceW(dc, sizeof out->face / sizeof out->face[0], out->face);
            SelectObject(dc, old);
            ReleaseDC(sent->hwnd, dc);
            out->valid = 1;
            UnmapViewOfFile(out);
        }
        if (mapping)
            CloseHandle(mapping);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
