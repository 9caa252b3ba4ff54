#pragma once

namespace tarvo {

/// The index of a file's log lies in a shared memory file beside it, which SQLite maps and writes through the
/// mapping. It makes that file as long as the part in use by writing one byte to each page, which on a file
/// system of blocks smaller than a page leaves holes: on a full disk, the first write into one kills the
/// process with SIGBUS. This puts SQLite's own files in front of the system's, and gives each part of that
/// file its disk blocks as it is mapped, so that a full disk fails the statement that needed it instead. It
/// does so through SQLite's own descriptor of the file, which holds the locks that other processes see.
///
/// Installed once, before the first connection opens; it stays for the life of the process.
class BackedSharedMemory {
 public:
  static void Install();
};

}  // namespace tarvo
