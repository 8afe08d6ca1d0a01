#pragma once
// The names sync tools give the copies they make when two computers changed one file.
#include <string_view>

namespace vault {

// Whether copy is named as a conflict copy of the file named entry, both ending in ".md": the
// entry's name without ".md", one or more conflict marks, then ".md". The marks:
//   Syncthing  .sync-conflict-<8 digits>-<6 digits>-<letters A-Z and digits>
//   Nextcloud  " (conflicted copy <anything without ')'>)"
//   Dropbox    " (<anything>'s conflicted copy <anything without ')'>)"
// A copy of a copy carries one mark after another.
bool is_conflict_copy(std::string_view entry, std::string_view copy);

}  // namespace vault
