#pragma once
// Listing and reading every entry of a journal: the folders in their fixed order, the files of
// each in directory order, read and hashed on several threads. A file that cannot be handed over
// is its skip record in its place (refused.hpp): one odd file never fails a listing.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "heard.hpp"
#include "local_fs.hpp"
#include "vault.hpp"

namespace vault {

// What the last listing of one opening saw. A file whose inode, size, change and modification
// times are all as they were then is neither read nor hashed again by a listing that answers
// as a difference from that one. A file changed within the second before it was read is not
// kept, since a rewrite of the same size within the same tick of the file system's clock would
// leave its times unchanged. While the watcher hears every change (heard.hpp), a listing does not
// even look at the files it kept and the watcher reported nothing of.
struct ScanCache {
  // What one file was when it was listed.
  struct Seen {
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
    bool heard;         // one name alone, on a local file system: the watcher hears every change of it
    std::size_t index;  // its place in that listing
  };

  // Drops everything at the next listing; safe from any thread (the watcher lost events).
  void forget() {
    stale = true;
    heard.lost();
  }

  // Which folder each folder of entries was (device, inode): one mounted over is not the
  // folder the watcher watches.
  using Folder = std::pair<dev_t, ino_t>;

  // Read and replaced by the listing alone, under the journal's lock.
  std::unordered_map<std::string, Seen> seen;
  std::unordered_map<std::string, Folder> folders;
  std::uint64_t listed = 0;  // the id of the listing `seen` describes; 0 for none
  std::size_t files = 0;     // how many files that listing held
  std::size_t unheard = 0;   // how many of `seen` the watcher cannot vouch for
  std::atomic<bool> stale = false;
  // What the watcher reported since the last listing began; told by the watcher's thread.
  Heard heard;
  // Whether the folder's file system is local, by statfs's f_type.
  bool (*local)(long type) = local_file_system;
  // Whether the last listing took the watcher's word for the files it reported nothing of.
  bool trusted_watcher = false;
};

// Every entry, read afresh, with the skip records in their places.
Result<std::vector<File>> scan(const Root& root);
// The JSON text of every entry's record, as the page receives a listing, read afresh, or in
// the split form when the texts are large (split_listing.hpp); it becomes the listing that
// root.cache describes. The text starts with `head` and has room for
// `room` more characters, so a caller that frames the listing appends to it without a copy.
Result<std::string> listing(const Root& root, std::string_view head = {}, std::size_t room = 0);
// The listing as a difference from the listing `since` of this opening, as the JSON text
// {"listing": id, "entries": [...]}, split like a listing: each entry is either a run
// [first, count] of that listing's files, unchanged since and in their order, or the record of
// a file read afresh. A skip record is always an entry of its own, never part of a run.
// When `since` is not the listing root.cache describes, every entry is read afresh.
Result<std::string> listing_since(const Root& root, std::uint64_t since);

}  // namespace vault
