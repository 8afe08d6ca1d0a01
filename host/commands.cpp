/*
 * Carries out the page's commands and answers each with JSON text or one error string.
 * select_folder turns a mode into a folder, and open_folder builds a complete Journal for it
 * (handle, token, cache, watcher), lists it, remembers its path and only then swaps it into
 * host.journal. Later commands that touch the journal pass their token to host.journal.db, which
 * hands their lambda the root to work on. Openings, Captures and Requested are small slots, each
 * guarded by its own mutex.
 */
#include "commands.hpp"

#include <fcntl.h>

#include <thread>
#include <utility>

#include "attach.hpp"
#include "changes.hpp"
#include "config.hpp"
#include "history.hpp"
#include "json_text.hpp"
#include "keep.hpp"
#include "refused.hpp"
#include "save.hpp"
#include "scan.hpp"
#include "sweep.hpp"
#include "uuid.hpp"

namespace host {

namespace {

constexpr const char* state_file = "journal.json";
constexpr const char* null_text = "null";
// The opening's answer: {"files": [...], "listing": id, "path": ..., "token": ...}, built around
// the listing, which is as large as the journal and so is never copied.
constexpr std::string_view files_head = "{\"files\":";
// Room for what follows the listing, apart from the path: the field names, quotes and brace, a
// number of up to 20 digits and a 36-character token come to 89 bytes. The path is counted twice
// by the caller because escaping a quote or backslash doubles it.
constexpr std::size_t answer_room = 128;

// ["first", "second"]
std::string pair_text(std::string_view first, std::string_view second) {
  std::string out = "[";
  append_json_string(out, first);
  out += ',';
  append_json_string(out, second);
  out += ']';
  return out;
}

// Folders that already exist are no error; only a reported code is.
Result<void> make_folders(const fs::path& path) {
  std::error_code code;
  fs::create_directories(path, code);
  if (code) return fail(vault::err(code));
  return {};
}

// "Lumeth Day", then "Lumeth Day 2", "Lumeth Day 3", ...; 999 is taken without asking.
fs::path new_journal_name(const fs::path& parent) {
  if (!os::exists_no_follow((parent / "Lumeth Day").c_str())) return parent / "Lumeth Day";
  for (int n = 2; n < 999; ++n) {
    fs::path candidate = parent / ("Lumeth Day " + std::to_string(n));
    if (!os::exists_no_follow(candidate.c_str())) return candidate;
  }
  return parent / "Lumeth Day 999";
}

// Replaces the state file in one rename of a flushed temporary file, so a crash leaves either
// the old path or the new one, never an empty file the next start cannot resume from.
Result<void> write_state(const fs::path& folder, const std::string& text) {
  auto dir = os::open_at(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (!dir) return fail(dir.error());
  // Made in the state file's own folder, since a rename cannot cross file systems.
  os::TempFile temp(dir->get());
  if (auto written = temp.write(text); !written) return written;
  if (auto renamed = os::rename_in(dir->get(), temp.name().c_str(), state_file); !renamed) return renamed;
  // Only after the rename: until then a failure must leave the temporary file to be cleaned up.
  temp.keep();
  // The rename itself lasts through a crash only once the folder is flushed too.
  return os::sync(dir->get());
}

// host.journal is untouched until the replace near the end, so a failure before that leaves the
// journal that was open in place.
Answer open_folder(Host& host, const fs::path& chosen) {
  std::error_code code;
  // Links are resolved once here, because journal_change compares reported paths with this root
  // component by component.
  const fs::path root = fs::canonical(chosen, code);
  if (code) return fail(vault::err(code));
  // The top of the file system equals its own root path and is refused as a journal.
  if (root == root.root_path() || !fs::is_directory(root, code)) return fail("path");

  Journal journal;
  journal.root = root;
  auto handle = os::open_at(AT_FDCWD, root.c_str(), O_RDONLY | O_DIRECTORY);
  if (!handle) return fail(handle.error());
  journal.handle = std::move(*handle);
  const auto info = os::stat_of(journal.handle.get());
  if (!info) return fail(vault::err(errno));
  // Device and inode name the folder itself, whereas its path may later lead to another one.
  journal.identity = {info->st_dev, info->st_ino};

  // Borrows the descriptor and cache from journal, so it must not be used once journal is moved
  // away below.
  const vault::Root folder{root, journal.handle.get(), journal.cache.get()};
  // Fresh for each opening, so events from an earlier opening of the same folder can be told
  // apart.
  journal.token = uuid_lower(random_uuid());
  auto emit = host.emit;
  const std::string token = journal.token;
  // Nothing below the top of the history and attachments folders is ever reported, and a
  // journal's history holds a folder per entry: watching them would only use up watches.
  const std::vector<std::string> shallow = {std::string(vault::history_folder), std::string(vault::attachments_folder)};
  // A watch that cannot be set up does not fail the opening; the journal then simply has no
  // watcher.
  Result<std::unique_ptr<Watching>> watcher = fail("");
  std::string session;
  // The sweep reads every folder of entries, as the listing does, and touches none of the files
  // it reads, so the two run side by side. The watcher is in place before the listing looks at
  // any file: what it reports from then on is all that the next listing need look at again.
  {
    // Joined at the end of this block, also on the early return, so the sweep never outlives the
    // folder it refers to.
    std::jthread sweeping([&folder] { vault::sweep(folder); });
    // The callback holds copies because it goes on running after this function has returned.
    watcher = host.watch(root, shallow, [emit, root, token, cache = journal.cache](const WatchEvent& event) {
      if (event.error) cache->forget();
      auto paths = journal_change(root, event);
      if (!paths) return;
      // The cache hears of the change before the page does, so a page that asks again at once
      // finds it recorded. After an error the list is empty: the cache is forgotten, marked as
      // lost, and the page gets [token, []].
      if (paths->empty()) {
        cache->heard.lost();
      } else {
        cache->heard.changed(*paths);
      }
      emit("journal-change", json::array({token, *paths}));
    });
    // A plain pointer is enough: moving the unique_ptr into journal below leaves the watcher at
    // the same address.
    if (watcher) journal.cache->heard.watching([live = watcher->get()] { return live->caught_up(); });
    auto files = vault::listing(folder, files_head, answer_room + 2 * root.native().size());
    if (!files) return fail(files.error());
    session = std::move(*files);
  }
  if (watcher) journal.watcher = std::move(*watcher);

  std::string remembered;
  try {
    // dump throws on bytes that are not UTF-8, so a folder with such a path is refused before
    // anything is saved.
    remembered = json(root.string()).dump();
  } catch (const json::exception& e) {
    return fail(e.what());
  }
  if (auto saved = write_state(host.data_dir, remembered); !saved) return fail(saved.error());

  // The listing began with files_head and left the object open; these fields complete it. They
  // read from journal, so they must come before it is moved.
  session += ",\"listing\":";
  session += std::to_string(journal.cache->listed);
  session += ",\"path\":";
  append_json_string(session, root.string());
  session += ",\"token\":";
  append_json_string(session, journal.token);
  session += '}';
  if (auto replaced = host.journal.replace(std::move(journal)); !replaced) return fail(replaced.error());
  // Recorded only after the swap, so a failed opening never changes where "back" leads.
  host.openings.opened(root);
  return session;
}

// A folder with no entries that holds the journal "Create journal" made in it is taken for that
// journal: the person chose the folder they had chosen when creating it.
bool has_entries(const fs::path& folder) {
  // Looks only at direct children of the entry folders. One that is missing or unreadable counts
  // as empty, and the search goes on with the next.
  std::error_code code;
  for (const auto name : vault::entry_folders) {
    for (fs::directory_iterator it(folder / std::string(name), code), end; !code && it != end; it.increment(code)) {
      if (it->path().extension() == ".md" && it->is_regular_file(code)) return true;
    }
    code.clear();
  }
  return false;
}

fs::path journal_in(const fs::path& chosen) {
  const fs::path made = chosen / "Lumeth Day";
  // With no entries in Docs but some in "Docs/Lumeth Day", the latter is opened. Numbered names
  // such as "Lumeth Day 2" are not tried.
  return !has_entries(chosen) && has_entries(made) ? made : chosen;
}

}  // namespace

void Openings::opened(fs::path root) {
  std::lock_guard guard(lock_);
  // Opening A and then B leaves A as previous; going back to A makes B previous, so "back" toggles
  // between the two.
  previous_ = std::exchange(current_, std::move(root));
}

void Openings::closed() {
  std::lock_guard guard(lock_);
  // Both are cleared, so "back" after a close answers null.
  current_.reset();
  previous_.reset();
}

std::optional<fs::path> Openings::previous() {
  std::lock_guard guard(lock_);
  return previous_;
}

void Captures::set(std::string text) {
  std::lock_guard guard(lock_);
  text_ = std::move(text);
}

std::optional<std::string> Captures::take() {
  std::lock_guard guard(lock_);
  // Taking empties the slot, so each text is handed out once; one set before the last was taken
  // replaces it.
  return std::exchange(text_, std::nullopt);
}

void Requested::set(fs::path folder) {
  std::lock_guard guard(lock_);
  folder_ = std::move(folder);
}

std::optional<fs::path> Requested::take() {
  std::lock_guard guard(lock_);
  return std::exchange(folder_, std::nullopt);
}

Answer select_folder(Host& host, std::string_view mode) {
  // write_state opens this folder and does not create it, so it must exist before any mode runs.
  if (auto made = make_folders(host.data_dir); !made) return fail(made.error());
  const fs::path state = host.data_dir / state_file;

  if (mode == "open" || mode == "new") {
    auto chosen = host.chooser.folder();
    if (!chosen) return fail(chosen.error());
    if (!*chosen) return null_text;
    if (mode == "open") return open_folder(host, journal_in(**chosen));
    const fs::path fresh = new_journal_name(**chosen);
    if (auto made = os::make_folder(fresh.c_str()); !made) return fail(made.error());
    return open_folder(host, fresh);
  }
  if (mode == "resume") {
    // A requested folder goes before the remembered one and is used up even if opening it fails,
    // so the next resume falls back to the state file.
    if (auto requested = host.requested.take()) return open_folder(host, journal_in(*requested));
    std::error_code code;
    if (!fs::is_regular_file(state, code)) return null_text;
    auto text = os::read_file(state.c_str());
    if (!text) return fail(text.error());
    std::string remembered;
    try {
      remembered = json::parse(*text).get<std::string>();
    } catch (const json::exception& e) {
      return fail(e.what());
    }
    // Moved away or on a disk not mounted now: the page names the folder and may try again, so
    // it stays remembered.
    if (!fs::exists(remembered, code) && (!code || code == std::errc::no_such_file_or_directory)) {
      return fail("missing " + remembered);
    }
    return open_folder(host, remembered);
  }
  if (mode == "close") {
    if (os::exists_no_follow(state.c_str())) {
      // The state file goes first: if it cannot be removed, the journal stays open.
      if (auto removed = os::remove_file(state.c_str()); !removed) return fail(removed.error());
    }
    if (auto closed = host.journal.replace(std::nullopt); !closed) return fail(closed.error());
    host.openings.closed();
    return null_text;
  }
  if (mode == "back") {
    const auto previous = host.openings.previous();
    return previous ? open_folder(host, *previous) : null_text;
  }
  return fail("mode");
}

Answer load(Host& host, const std::string& token, std::optional<std::uint64_t> since) {
  return host.journal.db<std::string>(token, [since](const vault::Root& root) -> Answer {
    return since ? vault::listing_since(root, *since) : vault::listing(root);
  });
}

// A path for which listed_entry finds nothing is left out, so three paths may bring back two
// files; a single error fails the whole request.
Answer changed(Host& host, const std::string& token, const std::vector<std::string>& paths) {
  return host.journal.db<std::string>(token, [&](const vault::Root& root) -> Answer {
    std::vector<vault::File> found;
    for (const auto& rel : paths) {
      auto file = vault::listed_entry(root, rel);
      if (!file) return fail(file.error());
      if (*file) found.push_back(std::move(**file));
    }
    return files_text(found);
  });
}

Answer write(Host& host, const std::string& token, const std::vector<vault::File>& files) {
  return host.journal.db<std::string>(token, [&](const vault::Root& root) -> Answer {
    auto stored = vault::write(root, files);
    if (!stored) return fail(stored.error());
    // The page needs the stored hashes, as the next save of an entry passes the hash of the text
    // it replaces.
    return files_text(*stored);
  });
}

Answer history(Host& host, const std::string& token, const std::string& id) {
  return host.journal.db<std::string>(token, [&](const vault::Root& root) -> Answer {
    auto versions = vault::history(root, id);
    if (!versions) return fail(versions.error());
    return files_text(*versions);
  });
}

Answer keep(Host& host, const std::string& token, const std::string& path, const std::string& text) {
  return host.journal.db<std::string>(token, [&](const vault::Root& root) -> Answer {
    if (auto kept = vault::keep(root, path, text); !kept) return fail(kept.error());
    return null_text;
  });
}

Answer settle(Host& host, const std::string& token, const std::string& path, const std::string& copy, bool remove) {
  return host.journal.db<std::string>(token, [&](const vault::Root& root) -> Answer {
    if (auto settled = vault::settle(root, path, copy, remove); !settled) return fail(settled.error());
    return null_text;
  });
}

Answer pick(Host& host, const std::string& token, bool note) {
  // The dialog runs outside host.journal.db, so other commands are not held up while the person
  // chooses.
  auto chosen = host.chooser.file(note);
  if (!chosen) return fail(chosen.error());
  if (!*chosen) return null_text;
  const fs::path source = **chosen;
  const std::string name = vault::display_name(source);
  // A note is only read, not stored, so this branch needs neither the journal nor the token.
  if (note) {
    auto text = vault::read_chosen(source, name);
    if (!text) return fail(text.error());
    return pair_text(name, text->text);
  }
  return host.journal.db<std::string>(token, [&](const vault::Root& root) -> Answer {
    auto stored = vault::attach(root, source, name);
    if (!stored) return fail(stored.error());
    // The first name is for display, the second is the file's name in the attachments folder:
    // "a:b.pdf" may be stored as "0123456789-a_b.pdf".
    return pair_text(name, *stored);
  });
}

Answer show(Host& host, const std::string& token, bool attachments) {
  return host.journal.db<std::string>(token, [&](const vault::Root& root) -> Answer {
    fs::path folder = root.path;
    if (attachments) {
      auto found = vault::open_folder(root, vault::attachments_folder);
      // Something other than a folder in that place gets the same answer as a missing one.
      if (!found) return fail(found.error() == vault::err(ENOTDIR) ? "path" : found.error());
      if (!*found) return fail("path");
      folder /= std::string(vault::attachments_folder);
    }
    if (auto opened = host.open(folder.string()); !opened) return fail(opened.error());
    return null_text;
  });
}

Answer link(Host& host, std::uint64_t index) {
  // The page sends an index and not an address, so only the links built into the program can be
  // opened this way.
  if (index >= config::links.size()) return fail("link");
  if (auto opened = host.open(std::string(config::links[index])); !opened) return fail(opened.error());
  return null_text;
}

// Russian brings the English dictionary along, for mixed text; an unknown language leaves the
// current setting alone.
Answer spell(Host& host, const std::string& lang, bool on) {
  if (lang == "ru")
    host.spell(on, {"ru_RU", "en_US"});
  else if (lang == "en")
    host.spell(on, {"en_US"});
  else
    return fail("lang");
  return null_text;
}

Answer capture(Host& host) {
  const auto text = host.captures.take();
  // Null means nothing is waiting, while an empty text still answers {"text":""}.
  if (!text) return null_text;
  std::string out = "{\"text\":";
  append_json_string(out, *text);
  return out + "}";
}

}  // namespace host
