// Checking a large batch (the first pass of vault::write, which holds the journal's lock and so
// freezes every other command while it runs) against the least such a check must do: ask the
// disk once for each new file and read each text's entry UUID. The batches are of new tasks and
// end with the first record again, so the check refuses them and nothing is written; the time
// per record must stay flat as the batch grows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "open_root.hpp"
#include "save.hpp"
#include "vault.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<vault::File> batch_of(std::size_t size) {
  std::vector<vault::File> batch;
  batch.reserve(size + 1);
  for (std::size_t i = 0; i < size; ++i) {
    const std::string text = "---\nlumethday: 1\nuid: \"" + uuid_lower(random_uuid()) +
                             "\"\nkind: task\ntitle: \"Дело " + std::to_string(i) + "\"\n---\n";
    batch.push_back({"Дела/" + std::to_string(i) + ".md", text, std::nullopt});
  }
  batch.push_back(batch.front());
  return batch;
}

double product(const fs::path& root, const std::vector<vault::File>& batch) {
  const auto start = Clock::now();
  const auto result = vault::write(OpenRoot(root), batch);
  const std::chrono::duration<double, std::milli> took = Clock::now() - start;
  if (result || !result.error().starts_with("conflict")) {
    std::fprintf(stderr, "the batch was not refused as a conflict\n");
    std::exit(1);
  }
  return took.count();
}

double floor(const fs::path& root, const std::vector<vault::File>& batch) {
  const auto start = Clock::now();
  const int folder = ::open((root / "Дела").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::size_t found = 0;
  for (const auto& file : batch) {
    struct stat info;
    found += ::fstatat(folder, file.path.c_str() + sizeof("Дела"), &info, AT_SYMLINK_NOFOLLOW) == 0;
    found += vault::uid(file.text).has_value() ? 0 : 1;
  }
  ::close(folder);
  const std::chrono::duration<double, std::milli> took = Clock::now() - start;
  if (found != 0) std::exit(1);
  return took.count();
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "lumeth-batch-bench";
  fs::remove_all(root);
  fs::create_directories(root / "Дела");
  std::printf("batch check: batches of new tasks refused by a repeated first record (nothing is written)\n");
  std::printf("  %8s  %12s  %12s  %8s  %14s\n", "records", "write ms", "floor ms", "ratio", "µs per record");
  for (const std::size_t size : {1'000uz, 4'000uz, 16'000uz, 200'000uz}) {
    const auto batch = batch_of(size);
    double best_product = 1e300, best_floor = 1e300;
    for (int round = 0; round < 3; ++round) {
      best_product = std::min(best_product, product(root, batch));
      best_floor = std::min(best_floor, floor(root, batch));
    }
    std::printf("  %8zu  %12.1f  %12.1f  %8.2f  %14.2f\n", size, best_product, best_floor, best_product / best_floor,
                1000.0 * best_product / static_cast<double>(size));
  }
  fs::remove_all(root);
  return 0;
}
