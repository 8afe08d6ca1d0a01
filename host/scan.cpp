#include "scan.hpp"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <unordered_set>

#include "json_text.hpp"
#include "refused.hpp"
#include "split_listing.hpp"

namespace vault {
namespace {

// A journal this small reads faster than threads start.
constexpr std::size_t files_per_thread = 256;
// More threads than this made a 200,000-entry listing barely quicker and cost more processor time.
constexpr unsigned max_threads = 8;
// How long before the reading a change must lie for the file to be kept in the cache.
constexpr std::time_t settled_seconds = 1;

struct Job {
  int folder;  // index into the open folders
  std::string name;
  std::string rel;
  std::optional<std::string> refusal;  // why the name alone makes it a skip record
};

struct Listing {
  std::vector<os::Fd> folders;
  // Per folder: its identity, and whether the watcher hears what changes in it (a local file
  // system, the folder the last listing saw).
  std::vector<std::pair<std::string, ScanCache::Folder>> identities;
  std::vector<bool> heard;
  std::vector<Job> jobs;
  // A listing that failed part way: its error stands after the jobs listed before it.
  std::optional<std::string> error;
};

// Whether the watcher hears what changes in the open folder `folder`: on a local file system,
// the folder the last listing saw (a folder mounted over is not the one watched). Sets its
// identity.
bool heard_in(const Root& root, std::string_view folder, int fd, ScanCache::Folder& identity) {
  const auto self = os::stat_of(fd);
  const auto system = os::file_system_of(fd);
  if (!self || !system) return false;
  identity = {self->st_dev, self->st_ino};
  if (!root.cache || !root.cache->local(*system)) return false;
  // A folder the last listing did not see is new since the watcher began, which it heard.
  const auto before = root.cache->folders.find(std::string(folder));
  return before == root.cache->folders.end() || before->second == identity;
}

// Appends the entries of one folder, in directory order.
//
// The folder is checked and opened once, and its files are opened relative to that handle, so
// each entry costs what reading it costs. This gives the answers of checking every entry path
// component by component: the folder cannot turn into a link under an open handle, an entry
// name passes the same name rules (or is a skip record), and a link in its place is refused
// when it is opened.
Result<void> list_folder(const Root& root, std::string_view folder, Listing& listing) {
  auto dir = open_folder(root, folder);
  if (!dir) return fail(std::move(dir.error()));
  if (!*dir) return {};
  const int fd = (*dir)->get();
  const int index = static_cast<int>(listing.folders.size());
  listing.folders.push_back(std::move(**dir));
  ScanCache::Folder identity{};
  listing.heard.push_back(heard_in(root, folder, fd, identity));
  listing.identities.emplace_back(folder, identity);
  auto names = os::Listing::of(fd);
  if (!names) return fail(std::move(names.error()));
  for (;;) {
    auto entry = names->next();
    if (!entry) return fail(std::move(entry.error()));
    if (!*entry) return {};
    const std::string_view name = (*entry)->d_name;
    if (!name.ends_with(".md")) continue;
    unsigned char type = (*entry)->d_type;
    if (type == DT_UNKNOWN) {
      if (const auto info = os::stat_at(fd, (*entry)->d_name)) {
        type = IFTODT(info->st_mode);
      } else if (errno == ENOENT) {
        continue;
      } else {
        type = DT_REG;  // the read tells what it is, and answers why when it fails too
      }
    }
    if (type != DT_REG) continue;
    std::string rel;
    rel.reserve(folder.size() + 1 + name.size());
    rel.append(folder).append("/").append(name);
    listing.jobs.push_back({index, std::string(name), std::move(rel), name_refusal(name)});
  }
}

// Every entry folder in its fixed order, each listed on its own thread (a folder of tasks may
// hold tens of thousands of names), joined in that order up to the first that fails.
Listing list_folders(const Root& root) {
  std::array<Listing, entry_folders.size()> parts;
  {
    std::vector<std::jthread> listers;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      listers.emplace_back([&root, &parts, k] {
        if (auto listed = list_folder(root, entry_folders[k], parts[k]); !listed)
          parts[k].error = std::move(listed.error());
      });
    }
  }
  Listing listing;
  for (auto& part : parts) {
    const int base = static_cast<int>(listing.folders.size());
    for (auto& folder : part.folders) listing.folders.push_back(std::move(folder));
    for (auto& identity : part.identities) listing.identities.push_back(std::move(identity));
    listing.heard.insert(listing.heard.end(), part.heard.begin(), part.heard.end());
    for (auto& job : part.jobs) {
      job.folder += base;
      listing.jobs.push_back(std::move(job));
    }
    if (part.error) {
      listing.error = std::move(part.error);
      break;
    }
  }
  return listing;
}

// How many threads share `count` files.
unsigned threads_for(std::size_t count) {
  const unsigned wanted = static_cast<unsigned>(count / files_per_thread);
  return std::clamp(std::min(wanted, std::thread::hardware_concurrency()), 1u, max_threads);
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// One listed file: read afresh, a skip record, or found unchanged since the listing the cache
// describes.
struct Outcome {
  std::optional<File> file;  // nothing for a file gone or no longer regular by the time it was read
  std::optional<ScanCache::Seen> keep = std::nullopt;  // what to remember the file by, when it has settled
  const ScanCache::Seen* hit = nullptr;
  std::string record = {};  // the file's record as JSON text, once the listing is assembled
};

// A file linked under another name too may change under that name, which its folder's watch
// never hears of.
ScanCache::Seen remembered(const struct stat& info, bool heard) {
  return {info.st_ino, info.st_size, info.st_mtim, info.st_ctim, heard && info.st_nlink == 1, 0};
}

// With `heard`, what the watcher reported since the listing the cache describes began, when it
// heard everything since.
Outcome read_one(const Listing& listing, const Job& job, const ScanCache::Seen* seen,
                 const std::unordered_set<std::string>* heard, std::time_t started) {
  // Never kept in the cache: a skip record is looked at afresh by every listing and is never
  // part of a run.
  if (job.refusal) return {skipped(job.rel, *job.refusal)};
  const auto folder = static_cast<std::size_t>(job.folder);
  const int dir = listing.folders[folder].get();
  const bool local = listing.heard[folder];
  if (seen) {
    if (heard && local && seen->heard && !heard->contains(job.rel)) return {File{}, *seen, seen, {}};
    const auto now = os::stat_at(dir, job.name.c_str());
    if (now && S_ISREG(now->st_mode) && now->st_ino == seen->inode && now->st_size == seen->size &&
        same_time(now->st_mtim, seen->modified) && same_time(now->st_ctim, seen->changed)) {
      return {File{}, remembered(*now, local), seen, {}};
    }
  }
  struct stat info;
  auto file = read(dir, job.name.c_str(), job.rel, &info);
  if (!file) {
    if (left_out(file.error())) return {};
    return {skipped(job.rel, read_refusal(file.error()))};
  }
  Outcome outcome{std::move(*file)};
  if (info.st_ctim.tv_sec < started - settled_seconds && info.st_mtim.tv_sec < started - settled_seconds) {
    outcome.keep = remembered(info, local);
  }
  return outcome;
}

struct Collected {
  std::vector<Outcome> outcomes;
  std::vector<std::pair<std::string, ScanCache::Folder>> folders;
};

// Lists the journal and reads every file, except those `unchanged` holds as they were (with
// `heard`, see read_one). A folder that cannot be listed fails the whole listing; a file never does.
Result<Collected> collect(const Root& root, const ScanCache* unchanged,
                          const std::unordered_set<std::string>* heard = nullptr) {
  Listing listing = list_folders(root);
  const std::time_t started = std::time(nullptr);
  std::vector<Outcome> outcomes(listing.jobs.size());
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    for (std::size_t i; (i = next++) < listing.jobs.size();) {
      Job& job = listing.jobs[i];
      const ScanCache::Seen* seen = nullptr;
      if (unchanged) {
        if (auto found = unchanged->seen.find(job.rel); found != unchanged->seen.end()) seen = &found->second;
      }
      Outcome& outcome = outcomes[i] = read_one(listing, job, seen, heard, started);
      if (outcome.hit) outcome.file->path = std::move(job.rel);
    }
  };
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < threads_for(listing.jobs.size()); ++t) {
    helpers.emplace_back([&work] {
      // Every open and close takes the lock of the descriptor table it lands in; threads
      // sharing one spent most of a large listing waiting for it. A copy of its own costs
      // each thread one copy of the table, and its descriptors go when it ends.
      os::own_descriptor_table();
      work();
    });
  }
  work();
  helpers.clear();
  if (listing.error) return fail(std::move(*listing.error));
  // Before the places in the listing are counted: a file left out has none.
  std::erase_if(outcomes, [](const Outcome& outcome) { return !outcome.file; });
  return Collected{std::move(outcomes), std::move(listing.identities)};
}

// Ids are unique within the process, so an id from another opening never matches.
std::atomic<std::uint64_t> last_listing = 0;

// Whether every file is as the cache holds it, in its place, so that the cache can stay as it is.
bool as_kept(const ScanCache& cache, const std::vector<Outcome>& outcomes) {
  if (outcomes.size() != cache.seen.size()) return false;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& outcome = outcomes[i];
    if (!outcome.hit || outcome.hit->index != i || !outcome.keep || outcome.keep->heard != outcome.hit->heard)
      return false;
  }
  return true;
}

// Makes these outcomes the listing `id` that the cache describes; their paths move into it.
void remember(ScanCache& cache, Collected& collected, std::uint64_t id) {
  cache.folders = {collected.folders.begin(), collected.folders.end()};
  cache.listed = id;
  cache.files = collected.outcomes.size();
  // Rebuilding the map of a 200,000-entry journal took longer than the rest of the listing.
  if (as_kept(cache, collected.outcomes)) return;
  std::unordered_map<std::string, ScanCache::Seen> seen;
  seen.reserve(collected.outcomes.size());
  cache.unheard = 0;
  for (std::size_t i = 0; i < collected.outcomes.size(); ++i) {
    Outcome& outcome = collected.outcomes[i];
    if (!outcome.keep) continue;
    outcome.keep->index = i;
    if (!outcome.keep->heard) ++cache.unheard;
    seen.emplace(std::move(outcome.file->path), *outcome.keep);
  }
  cache.seen = std::move(seen);
}

// Runs `assemble` while the cache takes these outcomes as listing `id` (with no cache, alone). The
// two touch different parts of each outcome: the cache its path and metadata, the text its
// record and its file's text.
std::string remembered_beside(ScanCache* cache, Collected& collected, std::uint64_t id,
                              const std::function<std::string()>& assemble) {
  std::jthread remembering;
  if (cache) remembering = std::jthread([&] { remember(*cache, collected, id); });
  return assemble();
}

// What the watcher heard since the last listing began, when it heard everything; a listing
// takes it before it looks at any file. A listing starts from nothing once the watcher has
// lost events.
std::optional<std::unordered_set<std::string>> begin(ScanCache* cache) {
  if (!cache) return std::nullopt;
  auto heard = cache->heard.take();
  if (cache->stale.exchange(false)) {
    cache->seen.clear();
    cache->listed = 0;
  }
  return heard;
}

// One part of a listing's text: a run "[first,count]" of the earlier listing, or, with `run`
// empty, the record of outcome `outcome`.
struct Part {
  std::string run;
  std::size_t outcome = 0;
};

// One string of the listing's text at its place, after a comma when `comma`.
struct Segment {
  std::string* text;
  std::size_t at;
  bool comma;
};

// Copies the segments into place on several threads, letting each go once copied: they add
// up to the journal's size, so no one thread touches every page of the text or frees every one.
void copy_segments(char* out, std::vector<Segment>& segments) {
  const unsigned threads = threads_for(segments.size());
  auto copy = [&](unsigned t) {
    const std::size_t end = segments.size() * (t + 1) / threads;
    for (std::size_t i = segments.size() * t / threads; i < end; ++i) {
      Segment& segment = segments[i];
      if (segment.comma) out[segment.at - 1] = ',';
      std::ranges::copy(*segment.text, out + segment.at);
      std::string().swap(*segment.text);
    }
  };
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(copy, t);
  copy(0);
}

// Writes the record of each file part, in the split form when the files' texts add up to more
// than split_bytes; then answers their size. Before the cache takes the paths.
std::optional<std::size_t> write_records(std::vector<Part>& parts, std::vector<Outcome>& outcomes) {
  std::size_t texts = 0;
  for (const Part& part : parts) {
    if (part.run.empty()) texts += outcomes[part.outcome].file->text.size();
  }
  const bool split = texts > host::split_bytes;
  for (const Part& part : parts) {
    if (!part.run.empty()) continue;
    Outcome& outcome = outcomes[part.outcome];
    if (split) {
      host::append_file_head(outcome.record, *outcome.file);
    } else {
      host::append_file(outcome.record, *outcome.file);
      std::string().swap(outcome.file->text);
    }
  }
  return split ? std::optional(texts) : std::nullopt;
}

// The text `head` + `open` + the parts joined by commas + `close`, with room for `room` more
// characters; in the split form, after the files' texts of size `split`.
std::string assemble(std::string_view head, std::string_view open, std::vector<Part>& parts,
                     std::vector<Outcome>& outcomes, std::string_view close, std::size_t room,
                     std::optional<std::size_t> split) {
  std::string lead;
  std::string opening = std::string(head) + std::string(open);
  std::string closing(close);
  std::vector<Segment> segments;
  segments.reserve(2 * parts.size() + 3);
  std::size_t size = 0;
  auto add = [&](std::string& text, bool comma) {
    if (comma) ++size;
    segments.push_back({&text, size, comma});
    size += text.size();
  };
  if (split) {
    lead = host::split_mark + std::to_string(*split) + '\n';
    add(lead, false);
    for (const Part& part : parts) {
      if (part.run.empty()) add(outcomes[part.outcome].file->text, false);
    }
  }
  add(opening, false);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Part& part = parts[i];
    add(part.run.empty() ? outcomes[part.outcome].record : part.run, i > 0);
  }
  add(closing, false);
  std::string text;
  text.reserve(size + room);
  text.resize_and_overwrite(size, [&](char* out, std::size_t) {
    copy_segments(out, segments);
    return size;
  });
  return text;
}

Result<std::string> listing_text(const Root& root, std::string_view head, std::size_t room) {
  begin(root.cache);
  if (root.cache) root.cache->trusted_watcher = false;
  auto collected = collect(root, nullptr);
  if (!collected) return fail(std::move(collected.error()));
  auto& outcomes = collected->outcomes;
  std::vector<Part> parts(outcomes.size());
  for (std::size_t i = 0; i < parts.size(); ++i) parts[i].outcome = i;
  const auto split = write_records(parts, outcomes);
  return remembered_beside(root.cache, *collected, ++last_listing,
                           [&] { return assemble(head, "[", parts, outcomes, "]", room, split); });
}

// Whether the listing the cache describes is the journal as it is, file for file and in its
// order, by the watcher's word alone: it heard nothing since, every file of that listing was kept
// and can be vouched for, and every folder is as heard. The folders need not be read again: a
// folder's order changes only with the names in it.
bool heard_unchanged(const Root& root, const ScanCache& cache, const std::unordered_set<std::string>& heard) {
  if (!heard.empty() || cache.seen.size() != cache.files || cache.unheard != 0) return false;
  for (const auto& [folder, identity] : cache.folders) {
    auto dir = open_folder(root, folder);
    ScanCache::Folder now{};
    if (!dir || !*dir || !heard_in(root, folder, (*dir)->get(), now) || now != identity) return false;
  }
  return true;
}

// The difference from listing `since` when the watcher heard nothing since it (heard_unchanged):
// one run of the whole of it, read from nothing.
std::optional<std::string> unchanged_text(const Root& root, std::uint64_t since,
                                          const std::optional<std::unordered_set<std::string>>& heard) {
  ScanCache* cache = root.cache;
  if (!cache || !heard || since == 0 || since != cache->listed || !heard_unchanged(root, *cache, *heard))
    return std::nullopt;
  cache->trusted_watcher = true;
  cache->listed = ++last_listing;
  std::string text = "{\"listing\":" + std::to_string(cache->listed) + ",\"entries\":[";
  if (cache->files > 0) text += "[0," + std::to_string(cache->files) + "]";
  return text + "]}";
}

// With `heard`, what begin() answered for this listing.
Result<std::string> difference_text(const Root& root, std::uint64_t since,
                                    const std::optional<std::unordered_set<std::string>>& heard) {
  ScanCache* cache = root.cache;
  const bool differs = cache && since != 0 && since == cache->listed;
  if (cache) cache->trusted_watcher = differs && heard;
  auto collected = collect(root, differs ? cache : nullptr, differs && heard ? &*heard : nullptr);
  if (!collected) return fail(std::move(collected.error()));
  auto* outcomes = &collected->outcomes;
  std::vector<Part> parts;
  // A run of files unchanged since, consecutive in the earlier listing too.
  std::size_t run_first = 0;
  std::size_t run_count = 0;
  auto close_run = [&] {
    if (run_count == 0) return;
    Part& part = parts.emplace_back();
    part.run = '[';
    part.run += std::to_string(run_first);
    part.run += ',';
    part.run += std::to_string(run_count);
    part.run += ']';
    run_count = 0;
  };
  for (std::size_t i = 0; i < outcomes->size(); ++i) {
    const Outcome& outcome = (*outcomes)[i];
    if (outcome.hit) {
      if (run_count > 0 && outcome.hit->index == run_first + run_count) {
        ++run_count;
        continue;
      }
      close_run();
      run_first = outcome.hit->index;
      run_count = 1;
      continue;
    }
    close_run();
    parts.push_back({{}, i});
  }
  close_run();
  const std::uint64_t id = ++last_listing;
  const auto split = write_records(parts, *outcomes);
  // After the runs: they point into what the cache held.
  return remembered_beside(cache, *collected, id, [&] {
    return assemble({}, "{\"listing\":" + std::to_string(id) + ",\"entries\":[", parts, *outcomes, "]}", 0, split);
  });
}

}  // namespace

Result<std::vector<File>> scan(const Root& root) {
  auto collected = collect(root, nullptr);
  if (!collected) return fail(std::move(collected.error()));
  std::vector<File> files;
  files.reserve(collected->outcomes.size());
  for (auto& outcome : collected->outcomes) files.push_back(std::move(*outcome.file));
  return files;
}

// The texts were read by the reading threads into their own malloc arenas, which keep what was
// freed: a 50,000-entry listing left some 40 MB the host never used again.
Result<std::string> listing(const Root& root, std::string_view head, std::size_t room) {
  auto text = listing_text(root, head, room);
  ::malloc_trim(0);
  return text;
}

Result<std::string> listing_since(const Root& root, std::uint64_t since) {
  const auto heard = begin(root.cache);
  // Reads nothing and leaves nothing to give back.
  if (auto unchanged = unchanged_text(root, since, heard)) return std::move(*unchanged);
  auto text = difference_text(root, since, heard);
  ::malloc_trim(0);
  return text;
}

}  // namespace vault
