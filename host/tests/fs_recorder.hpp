#pragma once
// The file-system operations a piece of code performs inside one folder tree, recorded as they
// happen so the states a power cut could leave behind can be built from them afterwards.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace recorder {

// One operation that completed. Directory entries are named by the folder's inode and the name;
// files and folders by their inode.
struct Op {
  enum Kind { create, mkdir, write, rename, exchange, link, unlink, fsync };
  explicit Op(Kind k) : kind(k) {}
  Kind kind;
  ino_t dir = 0;      // the folder holding name (and to, for the moves within it)
  std::string name;   // create, mkdir, unlink; the source of rename, exchange and link
  std::string to;     // the target of rename, exchange and link
  ino_t ino = 0;      // create, mkdir, write, fsync: the inode; rename, link: the source's
  ino_t other = 0;    // exchange: the inode at to
  off_t offset = 0;   // write
  std::string bytes;  // write
};

// Records every operation under root until the returned list is taken; one recording at a time.
void start(const std::filesystem::path& root);
std::vector<Op> stop();

// Called before every renameat2 of the program with its flags: answers -1 with errno set to make
// the call fail, or 0 to let it through; empty lets every call through.
std::function<int(unsigned flags)>& before_rename();

}  // namespace recorder
