// Writes a synthetic journal, for trying the program or a benchmark by hand.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "generate.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER ENTRIES [SEED]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root);
  bench::generate_journal(root, std::stoul(argv[2]), argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : 1);
  return 0;
}
