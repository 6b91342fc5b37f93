/*
 * Makes and recognizes the names of replacement temporaries: a random draw and a per-process
 * counter, written as twelve hex digits between the fixed prefix and suffix. It also offers a
 * once-per-folder check for sweeping and a retry loop that creates a file under a fresh name.
 */
#include "export/TemporaryNames.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>

std::string NewTemporaryName()
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    char digits[kTemporaryDigits + 1];
    // Eight hex digits come from the random draw and four from the counter's low 16 bits, which
    // repeat every 65536 names; together they make the twelve of kTemporaryDigits, and digits has
    // room for them and the NUL.
    std::snprintf(digits, sizeof digits, "%08x%04x", static_cast<unsigned>(random()), counter.fetch_add(1) & 0xffffu);
    return std::string(kTemporaryPrefix) + digits + std::string(kTemporarySuffix);
}

std::string TemporaryWildcard()
{
    return std::string(kTemporaryPrefix) + "*" + std::string(kTemporarySuffix);
}

bool FirstSweepOf(std::string folderKey)
{
    static std::mutex mutex;
    static std::set<std::string> swept;
    const std::lock_guard lock(mutex);
    // insert's second is true only when the key was not yet in the set, so each folder key answers
    // true once per process; the mutex lets threads ask together.
    return swept.insert(std::move(folderKey)).second;
}

bool IsTemporaryName(std::string_view name)
{
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return false;
    for (char c : name.substr(kTemporaryPrefix.size(), kTemporaryDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool CreateUnderFreshName(std::string& path, const std::string& folderPrefix,
                          const std::function<NewFile(const std::string& path)>& createNew)
{
    // At most eight tries: NameTaken moves on to a fresh name, Failed stops at once, and path ends
    // empty whenever nothing was made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = folderPrefix + NewTemporaryName();
        const NewFile made = createNew(path);
        if (made == NewFile::Made)
            return true;
        if (made == NewFile::Failed)
            break;
    }
    path.clear();
    return false;
}
