/*
 * Converts wxString to and from UTF-8 bytes; decoding keeps invalid bytes as octal escapes rather
 * than failing.
 */
#include "app/platform/TextConversion.h"

#include <wx/strconv.h>

std::string ToSystemBytes(const wxString& text)
{
    const wxCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

wxString FromSystemBytes(const std::string& bytes)
{
    // Without this mapping, one invalid byte would make the whole conversion fail.
    static const wxMBConvUTF8 lenient(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL);
    return wxString(bytes.data(), lenient, bytes.size());
}
