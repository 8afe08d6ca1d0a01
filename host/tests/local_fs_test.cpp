// Which file systems' notifications can stand for looking at their files.
#include "local_fs.hpp"

#include <gtest/gtest.h>
#include <sys/vfs.h>

namespace {

TEST(LocalFileSystem, NetworkAndFuseTypesAreNotLocal) {
  struct Case {
    const char* name;
    long type;
    bool local;
  };
  // The numbers are statfs type codes. In the last row the CIFS code passes through a 32-bit int,
  // so a 64-bit long holds 0xFFFFFFFFFF534D42, which must still count as not local.
  const Case cases[] = {
      {"ext4", 0xEF53, true},
      {"btrfs", 0x9123683E, true},
      {"XFS", 0x58465342, true},
      {"tmpfs", 0x01021994, true},
      {"overlay", 0x794C7630, true},
      {"NFS", 0x6969, false},
      {"CIFS", 0xFF534D42, false},
      {"SMB2", 0xFE534D42, false},
      {"FUSE", 0x65735546, false},
      {"9P", 0x01021997, false},
      {"Ceph", 0x00C36400, false},
      {"AFS", 0x5346414F, false},
      {"CIFS sign-extended", static_cast<long>(static_cast<int>(0xFF534D42u)), false},
  };
  // EXPECT lets the remaining rows run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(vault::local_file_system(c.type), c.local) << c.name;
}

}  // namespace
