#pragma once
// Listing and reading every entry of a journal: the folders in their fixed order, the files of
// each in directory order, read and hashed on several threads.
#include <sys/types.h>

#include <atomic>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "vault.hpp"

namespace vault {

// What the last listing of one opening read. A file whose inode, size, change and modification
// times are all as they were then is neither read nor hashed again. A file changed within the
// second before it was read is not kept, since a rewrite of the same size within the same tick
// of the file system's clock would leave its times unchanged.
struct ScanCache {
  // What one file was when it was read.
  struct Seen {
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
    std::string record;  // the file's record as JSON text, as the listing sends it
  };

  // Drops everything at the next listing; safe from any thread (the watcher lost events).
  void forget() { stale = true; }

  // Read and replaced by the listing alone, under the journal's lock.
  std::unordered_map<std::string, Seen> seen;
  std::atomic<bool> stale = false;
};

// Every entry, read afresh.
Result<std::vector<File>> scan(const Root& root);
// The JSON text of every entry's record, as the page receives a listing; files unchanged since
// the last listing of the opening come from root.cache without being read.
Result<std::string> listing(const Root& root);

}  // namespace vault
