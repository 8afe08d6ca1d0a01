/*
 * Both dialog calls count themselves and then take the next answer from the front of one shared
 * queue, so a test queues its answers in the order the dialogs will be opened, folders and files
 * mixed.
 */
#pragma once
// A chooser that answers from a script instead of showing a dialog.
#include <deque>
#include <filesystem>
#include <optional>

#include "shell/chooser.hpp"

struct ScriptedChooser : shell::Chooser {
  std::deque<std::optional<std::filesystem::path>> answers;  // nothing = cancelled
  int folders = 0;
  int files = 0;
  bool last_markdown = false;

  Result<std::optional<std::filesystem::path>> next() {
    // A script that has run out answers as a cancelled dialog, which is a success holding nothing
    // and not an error.
    if (answers.empty()) return std::optional<std::filesystem::path>{};
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  Result<std::optional<std::filesystem::path>> folder() override {
    ++folders;
    return next();
  }
  Result<std::optional<std::filesystem::path>> file(bool markdown) override {
    ++files;
    last_markdown = markdown;
    return next();
  }
};
