/*
 * Keeps each text in a map under its address, with the set of part numbers still to be fetched.
 * Taking a part crosses its number off, and the entry goes when the set is empty. The map has no
 * lock.
 */
#include "shell/held_answers.hpp"

#include <charconv>
#include <map>
#include <set>

#include "split_listing.hpp"
#include "uuid.hpp"

namespace shell {

namespace {

constexpr std::string_view prefix = "ipc://answer/";

struct Held {
  std::shared_ptr<const std::string> text;
  const char* mime;
  std::set<std::size_t> left;  // the parts not fetched yet
};

std::map<std::string, Held, std::less<>>& held() {
  static std::map<std::string, Held, std::less<>> answers;
  return answers;
}

}  // namespace

std::string hold_answer(std::string text) {
  std::string address = std::string(prefix) + uuid_lower(random_uuid()) + "/" + std::to_string(text.size());
  Held kept{nullptr, host::split_json_start(text) ? split_mime : "application/json", {}};
  // Part 0 is listed even for an empty text, so that entry can be fetched and released too; 9 MiB
  // gives parts 0, 1 and 2.
  for (std::size_t part = 0; part == 0 || part * part_bytes < text.size(); ++part) kept.left.insert(part);
  kept.text = std::make_shared<const std::string>(std::move(text));
  held().emplace(address, std::move(kept));
  return address;
}

std::optional<Part> take_part(std::string_view uri) {
  const std::size_t slash = uri.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::size_t index = 0;
  const std::string_view number = uri.substr(slash + 1);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
  if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
  auto found = held().find(uri.substr(0, slash));
  // Erasing from left refuses repeats and also bounds index, so the subtraction below cannot wrap.
  if (found == held().end() || found->second.left.erase(index) == 0) return std::nullopt;
  const auto& text = found->second.text;
  Part part{text, index * part_bytes, std::min(part_bytes, text->size() - index * part_bytes), found->second.mime};
  // The part shares ownership of the text, which therefore outlives the erased entry.
  if (found->second.left.empty()) held().erase(found);
  return part;
}

void drop_answers() { held().clear(); }

}  // namespace shell
