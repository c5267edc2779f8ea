// Writing a player's files: saving one whole or not at all, and appending to one, both under one
// rule for what may stand at the name.
#pragma once

#include <cstddef>
#include <string>

// What both writers do with the name they are given:
// - a symbolic link is followed (a chain of them too): the file it ends in is written and the
//   link stays; a link to a file not there yet makes that file;
// - a target that is not a regular file (a folder, a device, a FIFO, a socket) or that the user
//   may not write is refused at once, before anything is opened that could wait or act (a FIFO
//   without a reader never holds the writer up);
// - a failure throws TFileError with the text "NAME: REASON", NAME as given and REASON the
//   system's, or "is a folder" / "is not a regular file" as the readers say it.

// Replaces the content of the file `name` with `size` bytes of `data`, so that the file holds
// either its old content or the whole new one, whatever happens during the save:
// - the bytes go to a new file ".mirelon-save-" + 12 characters in the target's folder (created
//   exclusively, never through a symbolic link, and locked while it is written), which is flushed
//   to disk, given the target's mode (and its owner, where the process may) and renamed over the
//   target; then the folder is flushed;
// - a folder the user may not write to is refused;
// - two saves of one file at once each leave a whole file behind (the later one wins).
// On failure the old file is untouched and the save's temporary file is removed. A process
// killed during a save can leave its temporary file behind; the next save into that folder removes
// every such file of this user that is older than a minute and that no save holds locked.
void SaveFileWhole(const std::string& name, const void* data, std::size_t size);

// Appends `size` bytes of `data` to the file `name`, creating it (mode 0666 less the umask) when
// it is missing, and flushes it to disk before returning. The bytes go at the file's end as it is
// when they are written, whoever else appends. When the write fails the file is cut back to what
// it held before, unless someone else has appended to it meanwhile.
void AppendToFile(const std::string& name, const void* data, std::size_t size);

// An advisory lock (flock) on the file `name`, made empty when missing, held from construction
// to destruction, for runs that must read, change and write another file one at a time. Another
// run's lock is waited for, polled, up to `milliseconds`; a lock that cannot be had (held for
// longer, or `name` a link, a FIFO or anything but a regular file) says why in Error, and the
// caller decides whether to go on without it. Never throws; the file stays when the lock ends.
class TLockFile {
 public:
  TLockFile(const std::string& name, int milliseconds);
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  ~TLockFile();

  bool Held() const { return Error.empty(); }
  std::string Error;

 private:
  int Fd = -1;
};
