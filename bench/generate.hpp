#pragma once
// Synthetic journals shaped like years of real use, for benchmarks.
#include <cstddef>
#include <filesystem>

namespace bench {

// Writes exactly `entries` valid entry files into `root` (which must exist), in the mix of
// kinds one year of use produces; the same seed gives the same journal.
void generate_journal(const std::filesystem::path& root, std::size_t entries, unsigned seed = 1);

}  // namespace bench
