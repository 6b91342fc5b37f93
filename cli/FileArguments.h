#pragma once

#include <string>
#include <vector>

// The FILE arguments as the program is to read them. A Windows shell hands `*` and `?`
// over as they stand and leaves them to the program, so there each argument with them
// becomes the files it matches in its folder, in the order of their names (hidden and
// system files left out, as the shell's own commands leave them); an argument that
// matches nothing stays as it is. Elsewhere the shell has expanded them already and the
// arguments are the files.
std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& files);

// Whether `file` is still a pattern (a Windows file name cannot hold `*` or `?`): one
// that matched no file.
bool IsUnmatchedPattern(const std::string& file);
