#pragma once
// The one window: a GTK window holding the web view that shows the embedded UI, and the
// page bridge (commands with promise replies, host events).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "answer.hpp"

namespace shell {

// Answers false for a command name it does not know.
using CommandHandler =
    std::function<bool(const std::string& name, const nlohmann::ordered_json& args, std::function<void(Answer)> reply)>;

struct WindowOptions {
  GtkApplication* application = nullptr;  // owns the window; the program ends when it closes
  std::filesystem::path data_dir;         // local storage and caches of the web view
  bool automation = false;                // let WebKitWebDriver drive the view
};

// Builds and shows the window; must run on the main thread after gtk_init.
void open_window(const WindowOptions& options, CommandHandler handler);

// Brings the window to the front, for a second start of the program.
void present_window();

// Turns the web view's spell checker on with these dictionaries ("ru_RU", "en_US"), or off; main thread.
void set_spelling(bool on, const std::vector<std::string>& languages);

// Dispatches "host:<name>" with the payload as detail in the page; callable from any thread.
void emit_event(const std::string& name, const nlohmann::ordered_json& payload);

}  // namespace shell
