// Saving a player's file whole or not at all.
#pragma once

#include <cstddef>
#include <string>

// Replaces the content of the file `name` with `size` bytes of `data`, so that the file holds
// either its old content or the whole new one, whatever happens during the save:
// - the bytes go to a new file of a unique name in the target's folder (created exclusively,
//   never through a symbolic link), which is flushed to disk, given the target's mode (and its
//   owner, where the process may) and renamed over the target; then the folder is flushed;
// - a symbolic link is followed: the file it points to is replaced and the link stays;
// - a target that is not a regular file (a folder, a device, a FIFO) or that the user may not
//   write is refused, and so is a folder the user may not write to;
// - two saves of one file at once each leave a whole file behind (the later one wins).
// On failure the old file is untouched, no temporary file is left, and TFileError is thrown
// with the text "NAME: REASON", NAME as given and REASON the system's.
void SaveFileWhole(const std::string& name, const void* data, std::size_t size);
