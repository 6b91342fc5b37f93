/*
 * Hands the program's UTF-8 words back unchanged, since the system's text is UTF-8.
 */
#include "SystemText.h"

std::string SystemText(std::string_view utf8)
{
    return std::string(utf8);
}
