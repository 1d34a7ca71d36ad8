// SPDX-License-Identifier: MIT
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace lintrel {

enum class ReadResult { kRead, kMissing, kFailed };

// Reads the file whole when it is a regular file of at most 64 MiB. Anything else under its name
// fails: a FIFO, whose open would wait for a writer, a device such as /dev/zero that never ends,
// or a file too large to be settings. A failed read counts as no file for a read; `why` then says
// why ("<path>: <reason>").
ReadResult ReadWholeFile(const std::string& fileName, std::string& text, std::string& why);

// One replacement of a settings file: the file a name leads to, read, then replaced as a whole
// in one step, so that a crash or a full disk leaves the old file, never half a new one.
//
// The name is followed one step at a time, and the file is replaced only where every step
// belongs to the user of the settings or to root: each folder on the way is theirs and no one
// else may change it (a shared folder such as /tmp is sticky), and each link is theirs too (in a
// shared folder, the user's own). The user of the settings is the running user; for root, whose
// environment may be another user's (sudo -E), it is the owner of the first step that is not
// root's, and root then writes only a file that user could write too. Nothing is written where
// the running user may not write: a file of another user, one whose mode forbids writing, a
// folder of another user, or anything that is not a regular file. A link to a file that does not
// exist yet stays a link: the file it names is made.
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Follows the name to the file, making missing folders (the user's own, 0700) on the way. The
  // file's old text, empty when there is none yet, goes to `text`. False when the file may not be
  // replaced, or cannot be read: a write then changes nothing.
  bool Open(const std::string& fileName, std::string& text, std::string& why);
  // Puts the text in the file's place, with the old file's mode. Each save writes a temporary
  // file of its own beside it, so that two copies saving at once do not meet; what a save cut
  // off by a kill left behind, the next save clears away.
  bool Replace(std::string_view text, std::string& why);

 private:
  int folder_ = -1;          // where the file lies, open for its names
  std::string folderPath_;   // its path, for the user
  std::string name_;         // the file's name in it
  std::optional<struct stat> old_;  // the file as it stands; none when it is still to be made
};

}  // namespace lintrel
