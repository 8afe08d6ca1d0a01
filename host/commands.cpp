#include "commands.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "attach.hpp"
#include "config.hpp"
#include "changes.hpp"
#include "history.hpp"
#include "save.hpp"
#include "uuid.hpp"

namespace host {

namespace {

const char* const state_file = "journal.json";

Result<void> make_folders(const fs::path& path) {
  std::error_code code;
  fs::create_directories(path, code);
  if (code) return fail(vault::err(code));
  return {};
}

bool exists_no_follow(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// "Lumeth Day", then "Lumeth Day 2", "Lumeth Day 3", ...; 999 is taken without asking.
fs::path new_journal_name(const fs::path& parent) {
  if (!exists_no_follow(parent / "Lumeth Day")) return parent / "Lumeth Day";
  for (int n = 2; n < 999; ++n) {
    const fs::path candidate = parent / ("Lumeth Day " + std::to_string(n));
    if (!exists_no_follow(candidate)) return candidate;
  }
  return parent / "Lumeth Day 999";
}

Result<std::string> read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(vault::err(errno));
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Result<void> write_state(const fs::path& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(vault::err(errno));
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      return fail(vault::err(saved));
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return fail(vault::err(errno));
  return {};
}

Result<json> open_folder(Host& host, const fs::path& chosen, const fs::path& state) {
  std::error_code code;
  const fs::path root = fs::canonical(chosen, code);
  if (code) return fail(vault::err(code));
  if (root == root.root_path() || !fs::is_directory(root, code)) return fail("path");

  Journal journal;
  journal.root = root;
  journal.handle = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (journal.handle < 0) return fail(vault::err(errno));
  struct stat info {};
  if (::fstat(journal.handle, &info) != 0) return fail(vault::err(errno));
  journal.identity = {info.st_dev, info.st_ino};

  auto files = vault::scan(root);
  if (!files) return fail(files.error());
  journal.token = uuid_lower(random_uuid());

  auto emit = host.emit;
  const std::string token = journal.token;
  auto watcher = shell::Watcher::start(root, [emit, root, token](const shell::WatchEvent& event) {
    if (auto paths = journal_change(root, event)) emit("journal-change", json::array({token, *paths}));
  });
  if (watcher) journal.watcher = std::move(*watcher);

  std::string remembered;
  try {
    remembered = json(root.string()).dump();
  } catch (const json::exception& e) {
    return fail(e.what());
  }
  if (auto saved = write_state(state, remembered); !saved) return fail(saved.error());

  json session = {{"files", vault::to_json(*files)}, {"path", root.string()}, {"token", journal.token}};
  if (auto replaced = host.journal.replace(std::move(journal)); !replaced) return fail(replaced.error());
  return session;
}

}  // namespace

Result<json> select_folder(Host& host, std::string_view mode) {
  if (auto made = make_folders(host.data_dir); !made) return fail(made.error());
  const fs::path state = host.data_dir / state_file;

  if (mode == "open" || mode == "new") {
    auto chosen = host.chooser.folder();
    if (!chosen) return fail(chosen.error());
    if (!*chosen) return json(nullptr);
    if (mode == "open") return open_folder(host, **chosen, state);
    const fs::path fresh = new_journal_name(**chosen);
    if (::mkdir(fresh.c_str(), 0777) != 0) return fail(vault::err(errno));
    return open_folder(host, fresh, state);
  }
  if (mode == "resume") {
    std::error_code code;
    if (!fs::is_regular_file(state, code)) return json(nullptr);
    auto text = read_whole(state);
    if (!text) return fail(text.error());
    std::string remembered;
    try {
      remembered = json::parse(*text).get<std::string>();
    } catch (const json::exception& e) {
      return fail(e.what());
    }
    return open_folder(host, remembered, state);
  }
  if (mode == "close") {
    if (exists_no_follow(state) && ::unlink(state.c_str()) != 0) return fail(vault::err(errno));
    if (auto closed = host.journal.replace(std::nullopt); !closed) return fail(closed.error());
    return json(nullptr);
  }
  return fail("mode");
}

Result<json> load(Host& host, const std::string& token) {
  return host.journal.db<json>(token, [](const fs::path& root) -> Result<json> {
    auto files = vault::scan(root);
    if (!files) return fail(files.error());
    return vault::to_json(*files);
  });
}

Result<json> changed(Host& host, const std::string& token, const std::vector<std::string>& paths) {
  return host.journal.db<json>(token, [&](const fs::path& root) -> Result<json> {
    std::vector<vault::File> found;
    for (const auto& rel : paths) {
      auto abs = vault::document(root, rel);
      if (!abs) return fail(abs.error());
      std::error_code code;
      const bool present = fs::exists(*abs, code);
      if (code) return fail(vault::err(code));
      if (!present) continue;
      auto file = vault::read(*abs, rel);
      if (!file) return fail(file.error());
      found.push_back(std::move(*file));
    }
    return vault::to_json(found);
  });
}

Result<json> write(Host& host, const std::string& token, const std::vector<vault::File>& files) {
  return host.journal.db<json>(token, [&](const fs::path& root) -> Result<json> {
    auto stored = vault::write(root, files);
    if (!stored) return fail(stored.error());
    return vault::to_json(*stored);
  });
}

Result<json> history(Host& host, const std::string& token, const std::string& id) {
  return host.journal.db<json>(token, [&](const fs::path& root) -> Result<json> {
    auto versions = vault::history(root, id);
    if (!versions) return fail(versions.error());
    return vault::to_json(*versions);
  });
}

Result<json> pick(Host& host, const std::string& token, bool note) {
  auto chosen = host.chooser.file(note);
  if (!chosen) return fail(chosen.error());
  if (!*chosen) return json(nullptr);
  const fs::path source = **chosen;
  const std::string name = vault::display_name(source);
  if (note) {
    auto text = vault::read(source, name);
    if (!text) return fail(text.error());
    return json::array({name, text->text});
  }
  return host.journal.db<json>(token, [&](const fs::path& root) -> Result<json> {
    auto stored = vault::attach(root, source, name);
    if (!stored) return fail(stored.error());
    return json::array({name, *stored});
  });
}

Result<json> show(Host& host, const std::string& token, bool attachments) {
  return host.journal.db<json>(token, [&](const fs::path& root) -> Result<json> {
    fs::path folder = root;
    if (attachments) {
      auto resolved = vault::safe(root, vault::attachments_folder);
      if (!resolved) return fail(resolved.error());
      folder = *resolved;
    }
    std::error_code code;
    if (!fs::is_directory(folder, code)) return fail("path");
    if (auto opened = host.open(folder.string()); !opened) return fail(opened.error());
    return json(nullptr);
  });
}

Result<json> link(Host& host, std::uint64_t index) {
  if (index >= config::links.size()) return fail("link");
  if (auto opened = host.open(std::string(config::links[index])); !opened) return fail(opened.error());
  return json(nullptr);
}

}  // namespace host
