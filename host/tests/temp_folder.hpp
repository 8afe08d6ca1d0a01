#pragma once
// A throwaway journal folder per test, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

struct TempFolder {
  std::filesystem::path root;

  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumeth-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes bytes to root/rel, creating the folders on the way. rel is taken as raw bytes, so
  // names that are not UTF-8 work too.
  void put(std::string_view rel, std::string_view bytes) const {
    const auto path = root / std::string(rel);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

  // The bytes of root/rel; throws when it cannot be read.
  std::string get(std::string_view rel) const {
    const auto path = root / std::string(rel);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// A minimal valid entry file with the given uid and body.
inline std::string entry_text(std::string_view uid, std::string_view body) {
  std::string text = "---\nlumethday: 1\nuid: \"";
  text += uid;
  text += "\"\n---\n";
  text += body;
  return text;
}
