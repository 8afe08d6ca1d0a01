#pragma once
// A folder opened the way the host opens a journal, to hand to the vault's functions.
#include <fcntl.h>

#include <filesystem>
#include <stdexcept>

#include "vault.hpp"

struct OpenRoot {
  os::Fd fd;
  vault::Root root;

  explicit OpenRoot(const std::filesystem::path& path)
      : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), root{path, fd.get()} {
    if (!fd) throw std::runtime_error("cannot open " + path.string());
  }
  operator const vault::Root&() const { return root; }
};
