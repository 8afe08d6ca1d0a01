#pragma once
// What a folder tree holds, to show that a failed save changed nothing on disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "os.hpp"

// Relative path -> the bytes of a file, or "-> target" for a symbolic link; a folder is listed
// under its path with a trailing "/".
using Snapshot = std::map<std::string, std::string>;

inline Snapshot snapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  Snapshot out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = entry.path().lexically_relative(root).string();
    if (entry.is_symlink()) {
      out[rel] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      out[rel + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      out[rel] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
  }
  return out;
}

// The files alone: a save that fails part way may leave the empty folders it created.
inline Snapshot files_of(const Snapshot& all) {
  Snapshot out;
  for (const auto& [rel, content] : all) {
    if (!rel.ends_with('/')) out.emplace(rel, content);
  }
  return out;
}

// Every temporary file a save left under root.
inline std::vector<std::string> temp_files(const std::filesystem::path& root) {
  std::vector<std::string> out;
  for (const auto& [rel, content] : files_of(snapshot(root))) {
    if (os::is_temp_name(std::filesystem::path(rel).filename().string())) out.push_back(rel);
  }
  return out;
}
