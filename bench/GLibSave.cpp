// The trusted baseline for a safe save: reads FILE the way GLib does and saves the same
// two files kelvane-export writes, the record and its page, each with GLib's durable
// save (temporary, fsync, rename), as a program a user could write in a few lines.
//   kelvane_glib_save FILE...       (in a folder with SGF/ and HTML/TavlioEng/)
// Each record is named after its file, as kelvane-export names it.
#include <cstdio>
#include <string>

#include <glib.h>

#include "export/ViewerPage.h"

namespace {

bool Save(const std::string& path, const std::string& bytes)
{
    GError* error = nullptr;
    const auto flags = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE);
    if (g_file_set_contents_full(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), flags, 0666, &error))
        return true;
    std::fprintf(stderr, "%s\n", error->message);
    g_error_free(error);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    bool ok = argc > 1;
    for (int i = 1; i < argc && ok; ++i) {
        gchar* contents = nullptr;
        gsize length = 0;
        if (!g_file_get_contents(argv[i], &contents, &length, nullptr))
            return 2;
        const std::string record(contents, length);
        g_free(contents);
        gchar* base = g_path_get_basename(argv[i]);
        std::string name = base;
        g_free(base);
        name = name.substr(0, name.find('.'));
        ok =
            Save("SGF/" + name + ".sgf", record) &&
            Save("HTML/TavlioEng/" + name + ".htm", ComposeViewerPage(name, "f8e0e0", record, ViewerLanguage::English));
    }
    return ok ? 0 : 1;
}
