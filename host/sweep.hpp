#pragma once
// Removing the temporary files that saves which never finished (the program was killed, the
// machine lost power) left behind in a journal.
#include "vault.hpp"

namespace vault {

// Removes, from the entry folders, История and each entry's history folder, every regular file
// whose name has exactly the temporary-file form and that was last changed over a day ago: a
// running save finishes with its file in well under that. Nothing else is touched, and
// nothing is reported: a folder that cannot be looked at is simply left as it is.
void sweep(const Root& root);

}  // namespace vault
