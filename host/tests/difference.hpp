#pragma once
// What the page makes of a `load` difference: its runs taken from the listing it names, its
// files as they came, in order. For either JSON type the tests read answers with.
#include <cstddef>

template <class Json>
Json resolve(const Json& earlier, const Json& answer) {
  Json files = Json::array();
  for (const auto& entry : answer["entries"]) {
    if (!entry.is_array()) {
      files.push_back(entry);
      continue;
    }
    for (std::size_t i = entry[0], end = i + entry[1].template get<std::size_t>(); i < end; ++i)
      files.push_back(earlier[i]);
  }
  return files;
}
