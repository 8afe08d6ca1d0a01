#include "local_fs.hpp"

#include <algorithm>
#include <array>

namespace vault {

namespace {

// The magic numbers of linux/magic.h and of the file systems that keep theirs to themselves.
constexpr std::array<unsigned long, 19> remote_types = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE, FUSE-block: sshfs, rclone, gvfs, virtiofs, ntfs-3g
    0x73757245,  // Coda
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x00C36400,  // Ceph
    0x01021997,  // 9P (virtual machines' shared folders, WSL)
    0x564C,      // NCP
    0x7461636F,  // OCFS2
    0x01161970,  // GFS2
    0x0BD00BD0,  // Lustre
    0x20030528,  // OrangeFS
    0x47504653,  // GPFS
    0x786F4256,  // VirtualBox shared folders
    0x19830326,  // BeeGFS
    0x61636673,  // ACFS
};

}  // namespace

bool local_file_system(long type) {
  return std::ranges::find(remote_types, static_cast<unsigned long>(type) & 0xFFFFFFFFul) == remote_types.end();
}

}  // namespace vault
