#pragma once
// What the folder watcher heard since a listing began: the entry paths it reported, and whether
// it may have missed any. A listing that follows one begun while the watcher heard everything
// need look again only at the files it reported, the files it has never seen and those the
// watcher cannot vouch for (local_fs.hpp).
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vault {

class Heard {
 public:
  // The watcher's thread: entry paths it reported ("Дни/2027-01-03.md").
  void changed(const std::vector<std::string>& paths);
  // An overflowed queue, a failing watcher, or a change only a full look sorts out (a folder
  // of entries renamed, a file moved in from outside): the next listing looks at every file.
  void lost();
  // Once the watcher runs, before any listing that trusts it begins: `caught_up` answers
  // whether every notification the kernel has queued so far has reached changed or lost and
  // no folder went unwatched.
  void watching(std::function<bool()> caught_up);
  // The listing's, as it begins: what was heard since the last listing began, or nothing when
  // this listing must look at every file.
  std::optional<std::unordered_set<std::string>> take();

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> paths_;
  bool lost_ = true;  // nothing was heard before the watcher ran
  std::function<bool()> caught_up_;
};

}  // namespace vault
