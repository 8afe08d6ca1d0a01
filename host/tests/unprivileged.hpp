#pragma once
// Running part of a test where permission bits apply. Root reads a file of mode 000 all the same,
// so under a root test run the tree is handed to nobody and the part runs as nobody.
#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "in_child.hpp"

// Runs body in a child process, as nobody when the tests run as root, and answers its text.
inline std::string unprivileged(const std::filesystem::path& tree, const std::function<std::string()>& body) {
  constexpr uid_t nobody = 65534;
  const bool root = geteuid() == 0;
  if (root) {
    lchown(tree.c_str(), nobody, nobody);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
      lchown(entry.path().c_str(), nobody, nobody);
  }
  return in_child([&] {
    if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
      return std::string("setuid failed");
    return body();
  });
}
