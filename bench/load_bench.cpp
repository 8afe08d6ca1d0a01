// Loading a journal (vault::scan) against the least any load must do: read every entry file
// and hash it with the same function. Prints entries per second for both and their ratio.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generate.hpp"
#include "open_root.hpp"
#include "scan.hpp"
#include "vault.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Read whole and hash each file: nothing checked, nothing listed.
std::size_t floor_pass(const std::vector<std::string>& paths) {
  std::size_t sink = 0;
  std::string bytes;
  for (const auto& path : paths) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
      std::perror(path.c_str());
      std::exit(1);
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fd);
    sink += static_cast<unsigned char>(vault::hash(text)[0]);
  }
  return sink;
}

// Times the scan alone: dropping its result afterwards is not part of loading.
double scan_seconds(const fs::path& root) {
  const auto start = Clock::now();
  const auto files = vault::scan(OpenRoot(root));
  const std::chrono::duration<double> took = Clock::now() - start;
  if (!files) {
    std::fprintf(stderr, "scan failed: %s\n", files.error().c_str());
    std::exit(1);
  }
  return took.count();
}

double floor_seconds(const std::vector<std::string>& paths) {
  const auto start = Clock::now();
  const std::size_t sink = floor_pass(paths);
  const std::chrono::duration<double> took = Clock::now() - start;
  // Keeps the work observable.
  if (sink == 1) std::puts("");
  return took.count();
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

void measure(const fs::path& base, std::size_t entries, int repetitions) {
  const fs::path root = base / ("journal-" + std::to_string(entries));
  fs::create_directories(root);
  bench::generate_journal(root, entries);

  const auto files = vault::scan(OpenRoot(root));
  if (!files || files->size() != entries) {
    std::fprintf(stderr, "generated journal does not load as %zu entries\n", entries);
    std::exit(1);
  }
  std::vector<std::string> paths;
  std::size_t bytes = 0;
  for (const auto& file : *files) {
    paths.push_back((root / file.path).string());
    bytes += file.text.size();
  }

  // Warm the page cache and the allocator before timing. Each repetition times both passes
  // back to back, in alternating order, so that a busy machine slows both alike; the ratio
  // reported is the median of the per-repetition ratios.
  scan_seconds(root);
  floor_seconds(paths);
  std::vector<double> scan_times, floor_times, ratios;
  for (int i = 0; i < repetitions; ++i) {
    double scan, floor;
    if (i % 2 == 0) {
      scan = scan_seconds(root);
      floor = floor_seconds(paths);
    } else {
      floor = floor_seconds(paths);
      scan = scan_seconds(root);
    }
    scan_times.push_back(scan);
    floor_times.push_back(floor);
    ratios.push_back(scan / floor);
  }
  const double scan = median(scan_times), floor = median(floor_times);
  std::printf("%7zu entries %6.1f MB | scan %7.0f entries/s %8.2f ms | floor %7.0f entries/s %8.2f ms | ratio %.3f\n",
              entries, static_cast<double>(bytes) / 1e6, static_cast<double>(entries) / scan, scan * 1e3,
              static_cast<double>(entries) / floor, floor * 1e3, median(ratios));
  std::fflush(stdout);
  fs::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "lumeth-load-bench";
  fs::remove_all(base);
  fs::create_directories(base);
  std::printf("load benchmark: medians of repetitions, warm cache, in %s\n", base.c_str());
  measure(base, 1'000, 21);
  measure(base, 10'000, 11);
  measure(base, 50'000, 7);
  fs::remove_all(base);
  return 0;
}
