#pragma once
// What a command hands back to the page: its JSON result or one error string.
#include <nlohmann/json.hpp>

#include "result.hpp"

using Answer = Result<nlohmann::ordered_json>;
