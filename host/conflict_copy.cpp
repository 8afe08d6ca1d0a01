#include "conflict_copy.hpp"

#include <vector>

namespace vault {
namespace {

constexpr std::string_view extension = ".md";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_device_letter(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z'); }

// Whether text has exactly count digits at `at`, followed by `then`; moves `at` past them.
bool digits_then(std::string_view text, std::size_t& at, std::size_t count, char then) {
  for (std::size_t end = at + count; at < end; ++at) {
    if (at >= text.size() || !is_digit(text[at])) return false;
  }
  if (at >= text.size() || text[at] != then) return false;
  ++at;
  return true;
}

// The end of a Syncthing mark at the start of text, or 0. Its device part runs on as far as
// letters and digits do: no mark starts with either, so the longest run is the only one.
std::size_t syncthing_end(std::string_view text) {
  constexpr std::string_view lead = ".sync-conflict-";
  if (!text.starts_with(lead)) return 0;
  std::size_t at = lead.size();
  if (!digits_then(text, at, 8, '-') || !digits_then(text, at, 6, '-')) return 0;
  const std::size_t device = at;
  while (at < text.size() && is_device_letter(text[at])) ++at;
  return at > device ? at : 0;
}

// The end of a Nextcloud mark at the start of text, or 0.
std::size_t nextcloud_end(std::string_view text) {
  constexpr std::string_view lead = " (conflicted copy ";
  if (!text.starts_with(lead)) return 0;
  const std::size_t close = text.find(')', lead.size());
  return close == std::string_view::npos ? 0 : close + 1;
}

// The ends of the Dropbox marks at the start of text: the owner's name may hold anything, so
// each "'s conflicted copy " in it may be where the name ends.
std::vector<std::size_t> dropbox_ends(std::string_view text) {
  constexpr std::string_view lead = " (";
  constexpr std::string_view middle = "'s conflicted copy ";
  std::vector<std::size_t> ends;
  if (!text.starts_with(lead)) return ends;
  for (std::size_t at = text.find(middle, lead.size()); at != std::string_view::npos; at = text.find(middle, at + 1)) {
    const std::size_t close = text.find(')', at + middle.size());
    if (close == std::string_view::npos) break;
    ends.push_back(close + 1);
  }
  return ends;
}

// Whether marks is one or more conflict marks, one after another. Worked from the end: whole[i]
// says whether what follows position i is marks and nothing else, so every way of reading the
// Dropbox names is tried once, not once per way of reading those before it.
bool only_marks(std::string_view marks) {
  std::vector<bool> whole(marks.size() + 1, false);
  whole[marks.size()] = true;
  for (std::size_t i = marks.size(); i-- > 0;) {
    const std::string_view rest = marks.substr(i);
    std::vector<std::size_t> ends = dropbox_ends(rest);
    ends.push_back(syncthing_end(rest));
    ends.push_back(nextcloud_end(rest));
    for (const std::size_t end : ends) {
      if (end > 0 && whole[i + end]) whole[i] = true;
    }
  }
  return !marks.empty() && whole[0];
}

}  // namespace

bool is_conflict_copy(std::string_view entry, std::string_view copy) {
  if (!entry.ends_with(extension) || !copy.ends_with(extension)) return false;
  const std::string_view stem = entry.substr(0, entry.size() - extension.size());
  if (copy.size() < stem.size() + extension.size() || !copy.starts_with(stem)) return false;
  return only_marks(copy.substr(stem.size(), copy.size() - stem.size() - extension.size()));
}

}  // namespace vault
