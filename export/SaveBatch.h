#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Many saves made as one: a run of many records. Each file is written to its temporary
// as a single save writes it, but the flushing is shared: the temporaries of the batch
// are flushed to disk together (one flush of the file system), then renamed over their
// targets, then each folder is flushed once. No target changes before its new content
// is on disk, so every name holds its complete old or complete new content throughout;
// what the batch shares is the waiting for the disk.
//
// The batch commits by itself now and then (so that not too many temporaries wait), and
// when it ends. A target that cannot be replaced at the commit is reported by
// TakeFailures, by the path as the save was given it.
class SaveBatch {
public:
    SaveBatch() = default;
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
    ~SaveBatch() { Commit(); }

    void Commit();
    std::vector<std::string> TakeFailures();

    // For SafeReplaceFile: a temporary, written and closed, that is to become `target`.
    void Stage(std::string temporary, std::string target, std::string shownPath, std::string folder, std::size_t bytes);

    // Flushes one folder now (where the platform needs it), so its renames are durable.
    static void FlushFolder(const std::string& folder);

private:
    struct Staged {
        std::string temporary, target, shownPath, folder;
    };
    static constexpr std::size_t kMostFiles = 512;
    static constexpr std::size_t kMostBytes = std::size_t{256} << 20;
    std::vector<Staged> staged_;
    std::size_t stagedBytes_ = 0;
    std::vector<std::string> failures_;
};
