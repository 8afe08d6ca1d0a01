/*
 * The functions share one map from address to text: hold_answer adds an entry under a fresh
 * address, take_answer moves it out and erases it, and drop_answers empties the map.
 */
#include "shell/held_answers.hpp"

#include <map>

#include "uuid.hpp"

namespace shell {

namespace {

constexpr std::string_view prefix = "ipc://answer/";

// The transparent comparison std::less<> lets take_answer search by string_view without building a
// string.
std::map<std::string, std::string, std::less<>>& held() {
  static std::map<std::string, std::string, std::less<>> answers;
  return answers;
}

}  // namespace

std::string hold_answer(std::string text) {
  std::string address = std::string(prefix) + uuid_lower(random_uuid());
  held().emplace(address, std::move(text));
  return address;
}

std::optional<std::string> take_answer(std::string_view address) {
  auto found = held().find(address);
  if (found == held().end()) return std::nullopt;
  std::string text = std::move(found->second);
  held().erase(found);
  return text;
}

void drop_answers() { held().clear(); }

}  // namespace shell
