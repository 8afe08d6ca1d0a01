#pragma once
// Whether a file system's own notifications can stand for looking at its files. Network file
// systems change on the server without telling this computer's inotify, and FUSE ones (sshfs,
// rclone, virtiofs, the desktop's gvfs) report only what went through this mount.
namespace vault {

// By statfs's f_type: false for the network and FUSE types, true for any other.
bool local_file_system(long type);

}  // namespace vault
