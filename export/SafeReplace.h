#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "export/ByteSink.h"
#include "export/SaveBatch.h"

// Gives the file at `path` the content `bytes`, replacing any file of that name, so that
// the name always holds either the complete old file or the complete new one: the bytes
// go to a temporary file in the same folder, are flushed to disk, and the temporary is
// renamed over the target. A replaced file keeps its permission bits.
//
// When `path` is a symbolic link, the file it leads to is replaced and the link stays
// (a dangling link gets its file made where it points). A hard link cannot survive any
// replacement of this kind: the name gets a new file and the other names keep the old.
//
// Temporaries that killed runs left behind in the folder (older than a few minutes,
// this user's, and not held open by a run still writing them) are removed on the way.
//
// Throws FileCreateError naming `path` when the file cannot be created or replaced (a
// missing folder, a name that cannot be a file, a target that is not writable), and
// StreamWriteError when not every byte could be stored. No temporary is left behind.
//
// With `batch`, the written temporary joins the batch, which flushes it and renames it
// over the target together with the others (see SaveBatch.h); without, all at once.
void SafeReplaceFile(const std::string& path, std::string_view bytes, SaveBatch* batch = nullptr);

// The same, with the content written by `writeContent` into the temporary, piece by
// piece, so that it need not be held whole.
void SafeReplaceFile(const std::string& path, const std::function<void(ByteSink&)>& writeContent,
                     SaveBatch* batch = nullptr);

// The same replacement without waiting for the disk: for a file made from others, which
// every run writes whole again (the site's index). Readers still see the old file or the
// new one, never a part; but after the system itself crashes, the file may be empty or old
// until the next run replaces it.
void ReplaceFileWithoutWaiting(const std::string& path, const std::function<void(ByteSink&)>& writeContent);
