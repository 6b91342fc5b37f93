#pragma once

#include <string>

// Reading a record whole, with every read error seen: a record that could not be read
// completely is an error, never a shorter record.
struct RecordInput {
    bool ok = false;
    std::string bytes;  // the whole record, when ok
    std::string reason; // why it could not be read, when not ok ("Is a directory", ...)
};

// A record file: its size is asked first and the bytes come in one read (more only
// when the file grows meanwhile). A folder is an error, not an empty record.
RecordInput ReadRecordFile(const std::string& path);

// Standard input, read to its end in large blocks.
RecordInput ReadStandardInput();
