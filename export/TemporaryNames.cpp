#include "TemporaryNames.h"

#include <atomic>
#include <cstdio>
#include <random>

std::string NewTemporaryName()
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".kelvane-%08x%04x.tmp", static_cast<unsigned>(random()),
                  counter.fetch_add(1) & 0xffffu);
    return name;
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
