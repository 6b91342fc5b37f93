#pragma once

#include <functional>
#include <string_view>

#include "export/ByteSink.h"

// A page template is a page with markers {{KELVANE_NAME}} where a page's own parts go (the
// board page and the site's index are both made so). Writes `pageTemplate` to `out` with
// each marker's NAME handed to `fill`, which writes that part and says whether the name
// was one of its own; a marker it does not know, like all else, is written as it stands.
void FillPageTemplate(ByteSink& out, std::string_view pageTemplate,
                      const std::function<bool(ByteSink& out, std::string_view name)>& fill);
