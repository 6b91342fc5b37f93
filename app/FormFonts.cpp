#include "app/FormFonts.h"

#include <wx/fontenum.h>

namespace {

struct StandIn {
    const wchar_t* face;
    const wchar_t* standIns[2];
};

// Debian's fonts-ipafont: the same widths and heights as the Windows faces. Fontconfig
// knows them by their English names; Windows programs under Wine in a Japanese locale
// see the Japanese ones.
constexpr StandIn kStandIns[] = {
    {L"ＭＳ Ｐゴシック", {L"IPAPGothic", L"IPAPゴシック"}},
    {L"ＭＳ ゴシック", {L"IPAGothic", L"IPAゴシック"}},
    {L"ＭＳ Ｐ明朝", {L"IPAPMincho", L"IPAP明朝"}},
    {L"ＭＳ 明朝", {L"IPAMincho", L"IPA明朝"}},
};

} // namespace

wxString InstalledFace(const wxString& face)
{
    if (wxFontEnumerator::IsValidFacename(face))
        return face;
    for (const StandIn& s : kStandIns)
        if (face == s.face)
            for (const wchar_t* standIn : s.standIns)
                if (wxFontEnumerator::IsValidFacename(standIn))
                    return standIn;
    return face; // the toolkit picks its nearest match
}

wxFont MakeFormFont(const FontDescription& font)
{
    // The form's heights are character heights in pixels at 96 pixels per inch, the
    // font's em size; in points that is 3/4 of it. (wx's own pixel sizing fits the
    // whole line height instead, which comes out a size or two smaller.)
    const double points = font.pixelHeight * 72.0 / 96.0;
    return wxFont(wxFontInfo(points).FaceName(InstalledFace(font.face)).Encoding(font.charset));
}
