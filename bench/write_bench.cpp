// Saving one existing entry (vault::write, which keeps the old text as a version) against the
// least such a durable save must do by hand: write and flush the new text and the version copy
// under hidden names, move the version into place, swap the new text in, flush both folders.
// Prints the median and p90 latency of each in microseconds and their ratios.
#include <fcntl.h>
#include <stdio.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generate.hpp"
#include "open_root.hpp"
#include "save.hpp"
#include "scan.hpp"
#include "vault.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t journal_entries = 10'000;
// Saves rotate over this many entries each, so no history folder grows past a handful of
// versions and every save finds its history folder already made.
constexpr std::size_t entries_per_side = 50;

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::perror(what.c_str());
    std::exit(1);
  }
}

// The mount holding path, as "ext4 on /dev/vda", from the longest matching mount point.
std::string file_system(const fs::path& path) {
  std::ifstream mounts("/proc/self/mounts");
  std::string line, best_point, best;
  const std::string target = fs::canonical(path).string() + "/";
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    fields >> device >> point >> type;
    const std::string prefix = point == "/" ? point : point + "/";
    if (target.starts_with(prefix) && prefix.size() > best_point.size()) {
      best_point = prefix;
      best = type + " on " + device + " (mounted at " + point + ")";
    }
  }
  struct statfs info;
  char magic[32] = "";
  if (::statfs(path.c_str(), &info) == 0)
    std::snprintf(magic, sizeof magic, ", statfs type 0x%lx", static_cast<unsigned long>(info.f_type));
  return best + magic;
}

void write_file(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  check(fd >= 0, path.string());
  check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), path.string());
  check(::fsync(fd) == 0, path.string());
  check(::close(fd) == 0, path.string());
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  check(fd >= 0 && ::fsync(fd) == 0, folder.string());
  ::close(fd);
}

// One entry as the page holds it: its text and the hash it was read with.
struct Entry {
  std::string path;  // relative to the journal
  std::string uid;
  std::string text;
  std::string hash;
  int saves = 0;
};

// Each save appends a line, so every text differs from the one on disk.
std::string next_text(Entry& entry) { return entry.text + "\nещё строка " + std::to_string(++entry.saves); }

double product_save(const fs::path& root, Entry& entry) {
  const std::string text = next_text(entry);
  const std::vector<vault::File> batch{{entry.path, text, entry.hash}};
  const auto start = Clock::now();
  const auto stored = vault::write(OpenRoot(root), batch);
  const std::chrono::duration<double, std::micro> took = Clock::now() - start;
  if (!stored) die("write failed: " + stored.error());
  entry.text = text;
  entry.hash = *(*stored)[0].hash;
  return took.count();
}

// The same durable steps with nothing checked or read back: the bytes come from memory,
// the names are fixed.
double floor_save(const fs::path& root, Entry& entry) {
  const std::string text = next_text(entry);
  const fs::path file = root / entry.path;
  const fs::path folder = file.parent_path();
  const fs::path versions = root / vault::history_folder / entry.uid;
  const fs::path temp = folder / ".floor-new";
  const fs::path version_temp = versions / ".floor-version";
  const fs::path version = versions / ("floor-" + std::to_string(entry.saves) + ".md");
  const auto start = Clock::now();
  write_file(temp, text);
  write_file(version_temp, entry.text);
  check(::renameat2(AT_FDCWD, version_temp.c_str(), AT_FDCWD, version.c_str(), RENAME_NOREPLACE) == 0, "rename");
  sync_folder(versions);
  check(::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0, "exchange");
  sync_folder(folder);
  check(::unlink(temp.c_str()) == 0, "unlink");
  const std::chrono::duration<double, std::micro> took = Clock::now() - start;
  entry.text = text;
  return took.count();
}

double percentile(std::vector<double> values, double share) {
  std::ranges::sort(values);
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "lumeth-write-bench";
  const int repetitions = argc > 2 ? std::stoi(argv[2]) : 400;
  fs::remove_all(base);
  const fs::path root = base / "journal";
  fs::create_directories(root);
  bench::generate_journal(root, journal_entries);

  auto files = vault::scan(OpenRoot(root));
  if (!files) die("scan failed: " + files.error());
  std::vector<Entry> product, floor;
  for (const auto& file : *files) {
    if (!file.path.starts_with("Дела/")) continue;
    auto id = vault::uid(file.text);
    if (!id) die("no uid in " + file.path);
    auto& side = product.size() < entries_per_side ? product : floor;
    side.push_back({file.path, uuid_upper(*id), file.text, *file.hash});
    if (floor.size() == entries_per_side) break;
  }
  if (floor.size() < entries_per_side) die("too few tasks in the generated journal");
  for (auto& entry : floor) fs::create_directories(root / vault::history_folder / entry.uid);

  std::printf("write benchmark: one-entry saves of existing tasks, %d each, in a %zu-entry journal\n", repetitions,
              journal_entries);
  std::printf("  journal %s\n  file system: %s\n", root.c_str(), file_system(root).c_str());

  // One untimed save of every entry makes its history folder and warms the caches.
  for (auto& entry : product) product_save(root, entry);
  for (auto& entry : floor) floor_save(root, entry);

  // The two kinds of save take turns, in alternating order, so that background writeback
  // or a busy disk slows both alike.
  std::vector<double> product_times, floor_times;
  for (int i = 0; i < repetitions; ++i) {
    Entry& mine = product[static_cast<std::size_t>(i) % product.size()];
    Entry& bare = floor[static_cast<std::size_t>(i) % floor.size()];
    if (i % 2 == 0) {
      product_times.push_back(product_save(root, mine));
      floor_times.push_back(floor_save(root, bare));
    } else {
      floor_times.push_back(floor_save(root, bare));
      product_times.push_back(product_save(root, mine));
    }
  }

  const double write_median = percentile(product_times, 0.5), write_p90 = percentile(product_times, 0.9);
  const double floor_median = percentile(floor_times, 0.5), floor_p90 = percentile(floor_times, 0.9);
  std::printf("  vault::write  median %8.0f µs  p90 %8.0f µs  (%.0f saves/s at the median)\n", write_median, write_p90,
              1e6 / write_median);
  std::printf("  floor         median %8.0f µs  p90 %8.0f µs  (%.0f saves/s at the median)\n", floor_median, floor_p90,
              1e6 / floor_median);
  std::printf("  ratio         median %8.3f     p90 %8.3f\n", write_median / floor_median, write_p90 / floor_p90);
  fs::remove_all(base);
  return 0;
}
