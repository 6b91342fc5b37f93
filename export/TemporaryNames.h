#pragma once

#include <functional>
#include <string>
#include <string_view>

// The temporaries a safe replacement writes before renaming them over their targets:
// hidden, short (so that a long base name does not make them too long), and named after
// one pattern so that those of killed runs can be told apart from anything else.
inline constexpr std::string_view kTemporaryPrefix = ".kelvane-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::size_t kTemporaryDigits = 12; // lower-case hexadecimal

// A fresh name of the pattern; no other run picks the same one.
std::string NewTemporaryName();

// Whether `name` (a file name, no folder) is of the pattern.
bool IsTemporaryName(std::string_view name);

// The pattern as a wildcard for a folder search: ".kelvane-*.tmp".
std::string TemporaryWildcard();

// Whether the temporaries that killed runs left in the folder known by `folderKey` are
// still to be swept in this process: true the first time for each key, from any thread.
bool FirstSweepOf(std::string folderKey);

// Makes a temporary under a fresh name in the folder `folderPrefix` names (with its
// separator): `createNew(path)` makes a new file there (never opening one that exists)
// and says how it went; a name another file already has is given up for the next, a few
// times. Whether one was made; `path` is its path, or empty.
enum class NewFile { Made, NameTaken, Failed };
bool CreateUnderFreshName(std::string& path, const std::string& folderPrefix,
                          const std::function<NewFile(const std::string& path)>& createNew);
