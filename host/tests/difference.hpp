#pragma once
// What the page makes of a `load` difference: its runs taken from the listing it names, its
// files as they came, in order.
#include <nlohmann/json.hpp>

inline nlohmann::json resolve(const nlohmann::json& earlier, const nlohmann::json& answer) {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& entry : answer["entries"]) {
    if (!entry.is_array()) {
      files.push_back(entry);
      continue;
    }
    for (std::size_t i = entry[0], end = i + entry[1].get<std::size_t>(); i < end; ++i) files.push_back(earlier[i]);
  }
  return files;
}
