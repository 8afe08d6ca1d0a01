// Every state a power cut may leave at any instant of a save, built from the operations the save
// performed: what was not flushed may be lost, reordered or, for file data, partly written; a new
// name, a rename or a removal lasts only once its folder is flushed. Each state is written out
// to a scratch folder and read back through the journal's own reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fs_recorder.hpp"
#include "open_root.hpp"
#include "save.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using recorder::Op;

struct Node {
  bool folder = false;
  std::map<std::string, ino_t> entries;
  std::string data;
};
using Tree = std::map<ino_t, Node>;

ino_t inode(const fs::path& path) {
  struct stat st;
  ::lstat(path.c_str(), &st);
  return st.st_ino;
}

// The tree as it is on disk before the save: all of it already flushed.
Tree read_tree(const fs::path& root) {
  Tree tree;
  tree[inode(root)].folder = true;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    Node& parent = tree[inode(entry.path().parent_path())];
    const ino_t ino = inode(entry.path());
    parent.entries[entry.path().filename().string()] = ino;
    Node& node = tree[ino];
    node.folder = entry.is_directory();
    if (!node.folder) {
      std::ifstream in(entry.path(), std::ios::binary);
      node.data = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
  }
  return tree;
}

// What became of one unflushed operation in a crash state. A write may also have reached the
// disk only in part: its first half, or its length with zeros for the bytes.
enum Fate { lost, applied, first_half, zeros };

void apply(Tree& tree, const Op& op, Fate fate) {
  if (op.kind == Op::create || op.kind == Op::mkdir) tree[op.ino].folder = op.kind == Op::mkdir;
  if (fate == lost || op.kind == Op::fsync) return;
  Node& dir = tree[op.dir];
  dir.folder = true;
  switch (op.kind) {
    case Op::create:
    case Op::mkdir:
      dir.entries[op.name] = op.ino;
      break;
    case Op::write: {
      std::string& data = tree[op.ino].data;
      const std::size_t size = fate == first_half ? op.bytes.size() / 2 : op.bytes.size();
      const std::size_t end = static_cast<std::size_t>(op.offset) + size;
      if (data.size() < end) data.resize(end, '\0');
      if (fate == zeros) {
        std::fill(data.begin() + op.offset, data.begin() + static_cast<std::ptrdiff_t>(end), '\0');
      } else {
        std::copy_n(op.bytes.begin(), size, data.begin() + op.offset);
      }
      break;
    }
    case Op::rename:
      dir.entries.erase(op.name);
      dir.entries[op.to] = op.ino;
      break;
    case Op::exchange:
      dir.entries[op.name] = op.other;
      dir.entries[op.to] = op.ino;
      break;
    case Op::link:
      dir.entries[op.to] = op.ino;
      break;
    case Op::unlink:
      dir.entries.erase(op.name);
      break;
    case Op::fsync:
      break;
  }
}

// The file system may give a file made during the save the inode number of one the save removed
// earlier; in a crash state where that removal was lost both files exist. So every file or
// folder made gets an identity of its own, and each operation names the identities.
std::vector<Op> with_own_identities(std::vector<Op> ops, const Tree& start) {
  std::set<ino_t> seen;
  for (const auto& entry : start) seen.insert(entry.first);
  std::map<ino_t, ino_t> now;  // inode number → the identity it stands for at this point
  ino_t fresh = std::numeric_limits<ino_t>::max();
  const auto identity = [&](ino_t ino) {
    const auto found = now.find(ino);
    return found == now.end() ? ino : found->second;
  };
  for (Op& op : ops) {
    op.dir = identity(op.dir);
    op.other = identity(op.other);
    if ((op.kind == Op::create || op.kind == Op::mkdir) && !seen.insert(op.ino).second) now[op.ino] = fresh--;
    op.ino = identity(op.ino);
  }
  return ops;
}

// Whether op i is certainly on disk at a crash before op k: a later completed flush of its file
// (for data) or of its folder (for names) came before the crash.
bool durable(const std::vector<Op>& ops, std::size_t i, std::size_t k) {
  const ino_t target = ops[i].kind == Op::write ? ops[i].ino : ops[i].dir;
  for (std::size_t j = i + 1; j < k; ++j) {
    if (ops[j].kind == Op::fsync && ops[j].ino == target) return true;
  }
  return false;
}

void materialise(const Tree& tree, ino_t ino, const fs::path& at, std::set<ino_t>& on_way) {
  const Node& node = tree.at(ino);
  if (!node.folder) {
    std::ofstream(at, std::ios::binary) << node.data;
    return;
  }
  fs::create_directory(at);
  on_way.insert(ino);
  for (const auto& [name, child] : node.entries) {
    if (!on_way.contains(child)) materialise(tree, child, at / name, on_way);
  }
  on_way.erase(ino);
}

// One entry of the recorded save, with every text it held before (oldest first) and its new one.
struct Change {
  std::string path;
  std::vector<std::string> before;
  std::string after;
};

struct Outcome {
  long states = 0;
  long failed = 0;
  std::vector<std::string> reports;
};

// The checks of one crash state, written out at root: each entry parses and holds its text
// before or after the save (its new text once the save answered); every version is a whole
// text the entry held; the text the save replaced is in place or in the history.
std::vector<std::string> check_state(const fs::path& root, const std::vector<Change>& changes, bool answered) {
  std::vector<std::string> faults;
  const OpenRoot open(root);
  for (const Change& change : changes) {
    const auto read = vault::read_entry(open, change.path);
    if (!read) {
      faults.push_back(change.path + " does not read: " + read.error());
      continue;
    }
    const std::optional<std::string> now = *read ? std::optional((*read)->text) : std::nullopt;
    const std::optional<std::string> old = change.before.empty() ? std::nullopt : std::optional(change.before.back());
    if (answered ? now != change.after : now != old && now != change.after) {
      faults.push_back(change.path + " holds " + (now ? "a text neither before nor after" : "nothing"));
    }
    if (!old) continue;
    const auto id = vault::uid(*old);
    const fs::path history = root / "История" / uuid_upper(*id);
    std::set<std::string> versions;
    if (fs::exists(history)) {
      for (const auto& file : fs::directory_iterator(history)) {
        if (os::is_temp_name(file.path().filename().string())) continue;
        std::ifstream in(file.path(), std::ios::binary);
        versions.insert({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
      }
    }
    for (const std::string& version : versions) {
      if (std::find(change.before.begin(), change.before.end(), version) == change.before.end()) {
        faults.push_back(change.path + " has a version that is not a whole earlier text");
      }
    }
    if (now != old && !versions.contains(*old)) faults.push_back(change.path + " lost the text it replaced");
  }
  return faults;
}

// Runs save on the journal while recording it, then explores every crash state.
void explore(const fs::path& journal, const std::function<void()>& save, const std::vector<Change>& changes,
             Outcome& outcome) {
  const Tree start = read_tree(journal);
  const ino_t root = inode(journal);
  recorder::start(journal);
  save();
  const std::vector<Op> ops = with_own_identities(recorder::stop(), start);
  ASSERT_FALSE(ops.empty());

  TempFolder scratch;
  const fs::path state = scratch.root / "state";
  for (std::size_t k = 0; k <= ops.size(); ++k) {
    std::vector<std::size_t> open_ops;
    for (std::size_t i = 0; i < k; ++i) {
      if (ops[i].kind != Op::fsync && !durable(ops, i, k)) open_ops.push_back(i);
    }
    std::vector<int> fates(open_ops.size(), 0);
    for (;;) {
      Tree tree = start;
      for (std::size_t i = 0, o = 0; i < k; ++i) {
        const bool open_op = o < open_ops.size() && open_ops[o] == i;
        apply(tree, ops[i], open_op ? static_cast<Fate>(fates[o++]) : applied);
      }
      fs::remove_all(state);
      std::set<ino_t> on_way;
      materialise(tree, root, state, on_way);
      const auto faults = check_state(state, changes, k == ops.size());
      ++outcome.states;
      if (!faults.empty()) {
        ++outcome.failed;
        if (outcome.reports.size() < 10) {
          outcome.reports.push_back("crash before operation " + std::to_string(k) + " of " +
                                    std::to_string(ops.size()) + ": " + faults.front());
        }
      }
      // The next combination of fates, as an odometer: writes have four, names two.
      std::size_t o = 0;
      for (; o < open_ops.size(); ++o) {
        const int count = ops[open_ops[o]].kind == Op::write ? 4 : 2;
        if (++fates[o] < count) break;
        fates[o] = 0;
      }
      if (o == open_ops.size()) break;
    }
  }
}

std::string id_of(int entry) { return "00000000-0000-4000-8000-00000000000" + std::to_string(entry); }

// Lengths across a page boundary and two-byte letters, so a torn text cannot pass for a whole one.
std::string text_of(int entry, int version) {
  std::string body = "version " + std::to_string(version) + "\n";
  for (int i = 0; i < 1500 + 700 * version; ++i) body += "ж";
  return entry_text(id_of(entry), body + "\n");
}

std::string path_of(int entry) {
  static const char* const folders[] = {"Дни", "Дела", "Заметки"};
  return std::string(folders[entry % 3]) + "/" + std::to_string(entry) + ".md";
}

// A save scenario: the versions each entry goes through before the recorded save, then the
// entries of the recorded batch (each gets its next version).
struct Scenario {
  const char* name;
  std::vector<int> earlier;  // entry numbers, one unrecorded save each, in order
  std::vector<int> batch;
};

TEST(CrashStates, EveryPowerCutDuringASaveLeavesEachEntryWholeAndItsReplacedTextKept) {
  const Scenario scenarios[] = {
      {"a new entry in an empty journal", {}, {0}},
      {"a new entry beside others", {1, 2}, {0}},
      {"a change and its first version", {0}, {0}},
      {"a change beside earlier versions", {0, 0}, {0}},
      {"a batch of three: two changes and a new entry", {0, 1, 1}, {0, 1, 2}},
  };
  long states = 0;
  long failed = 0;
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    TempFolder journal;
    std::map<int, std::vector<std::string>> history;
    for (int entry : scenario.earlier) {
      auto& texts = history[entry];
      const std::optional<std::string> hash = texts.empty() ? std::nullopt : std::optional(vault::hash(texts.back()));
      texts.push_back(text_of(entry, static_cast<int>(texts.size())));
      ASSERT_TRUE(vault::write(OpenRoot(journal.root), {{path_of(entry), texts.back(), hash}}));
    }
    std::vector<vault::File> batch;
    std::vector<Change> changes;
    for (int entry : scenario.batch) {
      const auto& texts = history[entry];
      const std::string after = text_of(entry, static_cast<int>(texts.size()));
      batch.push_back({path_of(entry), after, texts.empty() ? std::nullopt : std::optional(vault::hash(texts.back()))});
      changes.push_back({path_of(entry), texts, after});
    }
    Outcome outcome;
    explore(
        journal.root,
        [&] {
          const auto stored = vault::write(OpenRoot(journal.root), batch);
          ASSERT_TRUE(stored) << stored.error();
        },
        changes, outcome);
    std::cout << scenario.name << ": crash states " << outcome.states << ", failed " << outcome.failed << "\n";
    for (const std::string& report : outcome.reports) std::cout << "  " << report << "\n";
    EXPECT_EQ(outcome.failed, 0);
    states += outcome.states;
    failed += outcome.failed;
  }
  std::cout << "crash states explored " << states << ", failed " << failed << "\n";
  RecordProperty("crash_states", std::to_string(states));
}

// The exploration itself finds the classic fault: a new text renamed over the old one before its
// bytes were flushed may come back empty or torn after a power cut, even though the rename lasts.
TEST(CrashStates, FindsARenameOfUnflushedBytes) {
  TempFolder journal;
  const std::string before = text_of(0, 0);
  const std::string after = text_of(0, 1);
  journal.put(path_of(0), before);
  Outcome outcome;
  explore(
      journal.root,
      [&] {
        const OpenRoot open(journal.root);
        const auto folder = os::open_at(open.root.fd, "Дни", O_RDONLY | O_DIRECTORY);
        ASSERT_TRUE(folder);
        auto file = os::open_at(folder->get(), ".tmpAAAAAA", O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_TRUE(file);
        ASSERT_TRUE(os::write_all(file->get(), after));
        file->reset();
        ASSERT_EQ(::renameat(folder->get(), ".tmpAAAAAA", folder->get(), "0.md"), 0);
        ASSERT_TRUE(os::sync(folder->get()));
      },
      {{path_of(0), {before}, after}}, outcome);
  EXPECT_GT(outcome.failed, 0);
}

}  // namespace
