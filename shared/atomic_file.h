// Replacing a small file so that a crash or a power cut at any moment leaves
// either the old content or the new one, never a mixture.
#pragma once

#include <string>

// Writes `contents` to PATH.tmp, flushes it to the disk, renames it over PATH
// and makes the rename durable. On failure, `reason` says why and PATH is as
// it was.
bool ReplaceFile(const std::string &path, const std::string &contents, std::string &reason);

// Writes the whole of `contents` to the open file, going on after interrupted
// or partial writes.
bool WriteAll(int file, const std::string &contents);

// Makes the folder's entries (a rename, a new name) durable.
void SyncFolder(const std::string &folder);
