// Windows: saves are not staged (SafeReplaceFile moves each file over its target with
// MOVEFILE_WRITE_THROUGH, durable when it returns), so a batch has nothing to do.
#include "export/SaveBatch.h"

#include <utility>

void SaveBatch::FlushFolder(const std::string&)
{
}

void SaveBatch::Stage(std::string, std::string, std::string, std::string, std::size_t)
{
}

void SaveBatch::Commit()
{
}

std::vector<std::string> SaveBatch::TakeFailures()
{
    return std::exchange(failures_, {});
}
