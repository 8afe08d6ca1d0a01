#include "shell/opener.hpp"

#include <glib.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "os.hpp"

namespace shell {

namespace {

// The desktop's own opener first, then the ones of particular desktops and of WSL.
const std::vector<std::vector<std::string>> openers = {{"xdg-open"},  {"gio", "open"}, {"gnome-open"},
                                                       {"kde-open5"}, {"kde-open"},    {"wslview"}};

// GLib names why a program could not be started; the page gets the system's own text.
std::string spawn_error_text(const GError* error) {
  if (error->domain != G_SPAWN_ERROR) return error->message;
  switch (error->code) {
    case G_SPAWN_ERROR_NOENT:
      return os::err(ENOENT);
    case G_SPAWN_ERROR_ACCES:
      return os::err(EACCES);
    case G_SPAWN_ERROR_PERM:
      return os::err(EPERM);
    case G_SPAWN_ERROR_NOEXEC:
      return os::err(ENOEXEC);
    case G_SPAWN_ERROR_NOTDIR:
      return os::err(ENOTDIR);
    case G_SPAWN_ERROR_LOOP:
      return os::err(ELOOP);
    case G_SPAWN_ERROR_NAMETOOLONG:
      return os::err(ENAMETOOLONG);
    case G_SPAWN_ERROR_ISDIR:
      return os::err(EISDIR);
    default:
      return error->message;
  }
}

// Runs one opener and waits for it; its output goes where ours goes, since a browser it
// starts may keep that open long after the opener itself has exited.
Result<void> run(const std::vector<std::string>& command, const std::string& target) {
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(const_cast<char*>(target.c_str()));
  argv.push_back(nullptr);
  int status = 0;
  g_autoptr(GError) error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                    &error)) {
    return fail(spawn_error_text(error));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFSIGNALED(status)) return fail(command.front() + " was killed by signal " + std::to_string(WTERMSIG(status)));
  const int code = WEXITSTATUS(status);
  // xdg-open's own exit codes say why, which the person can act on.
  if (command.front() == "xdg-open" && code == 3) return fail("xdg-open found no application to open " + target);
  if (command.front() == "xdg-open" && code == 4)
    return fail("the application xdg-open chose could not open " + target);
  return fail(command.front() + " exited with status " + std::to_string(code));
}

}  // namespace

// When every opener fails, the first one's reason is the one to read: the desktop's own opener
// says why nothing opens, where the last fallback tried only says it is not installed.
Result<void> open_target(const std::string& target) {
  Result<void> first = run(openers.front(), target);
  if (first) return first;
  for (auto opener = openers.begin() + 1; opener != openers.end(); ++opener) {
    if (run(*opener, target)) return {};
  }
  return first;
}

}  // namespace shell
