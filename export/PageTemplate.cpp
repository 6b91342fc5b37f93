/*
 * Copies the template to the sink piece by piece, cutting it at each {{KELVANE_ marker and letting
 * the fill callback write that marker's part.
 */
#include "export/PageTemplate.h"

void FillPageTemplate(ByteSink& out, std::string_view pageTemplate,
                      const std::function<bool(ByteSink& out, std::string_view name)>& fill)
{
    constexpr std::string_view kStart = "{{KELVANE_", kEnd = "}}";
    std::string_view rest = pageTemplate;
    for (;;) {
        const std::size_t start = rest.find(kStart);
        // A marker start with no later }} ends the search: the rest is written as text, unclosed
        // marker included.
        const std::size_t end = start == std::string_view::npos ? start : rest.find(kEnd, start);
        if (end == std::string_view::npos) {
            out.Write(rest);
            return;
        }
        out.Write(rest.substr(0, start));
        const std::string_view name = rest.substr(start + kStart.size(), end - start - kStart.size());
        if (!fill(out, name))
            out.Write(rest.substr(start, end + kEnd.size() - start));
        rest.remove_prefix(end + kEnd.size());
    }
}
