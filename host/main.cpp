// Start-up: the open-journal state, the command table and the one window.
#include <glib.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "cli.hpp"
#include "config.hpp"
#include "dispatch.hpp"
#include "shell/chooser.hpp"
#include "shell/opener.hpp"
#include "shell/renderer.hpp"
#include "shell/resources.hpp"
#include "shell/updater.hpp"
#include "shell/watcher.hpp"
#include "shell/window.hpp"
#include "shell/workers.hpp"

namespace {

struct Context {
  std::filesystem::path data_dir;
  std::optional<std::string> problem;
};

// The start-up context: where per-user data lives, and an embedded UI that can be served.
void* build_context(void* data) {
  auto* context = static_cast<Context*>(data);
  context->data_dir = std::filesystem::path(g_get_user_data_dir()) / std::string(config::app_id);
  if (!shell::serve("index.html")) context->problem = "the embedded UI has no readable index.html";
  return nullptr;
}

// Built on a named thread with an 8 MiB stack; the main thread waits for it.
Context start_context() {
  Context context;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 8u << 20);
  pthread_t thread;
  if (pthread_create(&thread, &attributes, build_context, &context) != 0) {
    std::fprintf(stderr, "Lumeth Day: cannot start the context thread: %s\n", std::strerror(errno));
    std::abort();
  }
  pthread_setname_np(thread, "lumeth-context");
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return context;
}

// The folder as the running program will see it: absolute, and a folder that exists.
std::optional<std::string> folder_argument(const std::string& given, std::string& error) {
  std::error_code code;
  const std::filesystem::path folder = std::filesystem::absolute(given, code);
  if (code || !std::filesystem::is_directory(folder, code)) {
    error = "not a folder: " + given;
    return std::nullopt;
  }
  return folder.lexically_normal().string();
}

struct Program {
  Context context;
  std::unique_ptr<host::Host> host;
  std::unique_ptr<shell::Updater> updater;
  bool window_open = false;
};

// Runs in the first instance for its own start and for every later start, whose arguments
// arrive here over the session bus.
int on_command_line(GApplication* application, GApplicationCommandLine* line, gpointer data) {
  auto* program = static_cast<Program*>(data);
  int argc = 0;
  g_auto(GStrv) argv = g_application_command_line_get_arguments(line, &argc);
  const cli::Options options = cli::parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (options.folder) program->host->requested.set(*options.folder);
  if (options.capture) program->host->captures.set(*options.capture);
  if (program->window_open) {
    // The page opens it as its own "open" would, unless it is busy or showing the sample.
    if (options.folder) shell::emit_event("open-folder", nlohmann::ordered_json::object());
    // The page takes the text and adds it as its own quick capture would.
    if (options.capture) shell::emit_event("capture", nlohmann::ordered_json::object());
    shell::present_window();
    return 0;
  }
  program->window_open = true;
  // GTK's start-up sets the class from the program name, capitalised; the entry names it as is.
  gdk_set_program_class(std::string(config::app_id).c_str());
  const host::Runner workers = [](std::function<Answer()> work, host::Reply reply) {
    shell::run_blocking(std::move(work), std::move(reply));
  };
  host::Host& app = *program->host;
  shell::open_window({GTK_APPLICATION(application), program->context.data_dir, options.automation},
                     [workers, &app](const std::string& name, const nlohmann::ordered_json& args, host::Reply reply) {
                       return host::dispatch(app, name, args, std::move(reply), workers);
                     });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cli::Options options = cli::parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  switch (options.action) {
    case cli::Options::Action::help:
      std::fputs(cli::help_text().c_str(), stdout);
      return 0;
    case cli::Options::Action::version:
      std::fputs(cli::version_text().c_str(), stdout);
      return 0;
    case cli::Options::Action::usage_error:
      std::fprintf(stderr, "lumeth-day: %s\nTry 'lumeth-day --help' for the options.\n", options.error.c_str());
      return 2;
    case cli::Options::Action::run:
      break;
  }
  // The running instance may have another working folder: it is handed an absolute path.
  std::vector<std::string> forwarded{argc > 0 ? argv[0] : "lumeth-day"};
  if (options.automation) forwarded.push_back("--automation");
  if (options.capture) {
    forwarded.push_back("--capture");
    forwarded.push_back(*options.capture);
  }
  if (options.folder) {
    std::string error;
    auto folder = folder_argument(*options.folder, error);
    if (!folder) {
      std::fprintf(stderr, "lumeth-day: %s\n", error.c_str());
      return 2;
    }
    forwarded.push_back("--");
    forwarded.push_back(*folder);
  }

  // The window's class and the desktop entry's StartupWMClass are both the application id.
  const std::string app_id(config::app_id);
  g_set_prgname(app_id.c_str());

  static Program program;
  program.context = start_context();
  if (program.context.problem) {
    std::fprintf(stderr, "Lumeth Day: %s\n", program.context.problem->c_str());
    return 101;
  }
  shell::choose_renderer();
  // Before GtkApplication's own start-up, which would end the program with GTK's message.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "Lumeth Day: cannot open the display\n");
    return 1;
  }
  program.host.reset(new host::Host{{},
                                    shell::desktop_chooser(),
                                    program.context.data_dir,
                                    shell::emit_event,
                                    shell::open_target,
                                    shell::set_spelling,
                                    shell::start_watch});
  // Found before any update can replace the file, so restart runs the installed one.
  std::error_code unknown;
  program.updater.reset(new shell::Updater{std::filesystem::read_symlink("/proc/self/exe", unknown),
                                           std::vector<std::string>(argv, argv + argc), shell::emit_event});
  shell::Updater& updater = *program.updater;
  program.host->check_update = shell::check_update;
  program.host->claim_update = shell::claim_update;
  program.host->install_update = [&updater](std::uint64_t rid, const std::string& channel) {
    return shell::install_update(updater, rid, channel);
  };
  program.host->stop_download = shell::stop_download;
  program.host->restart = [&updater] { return shell::restart(updater); };

  g_autoptr(GtkApplication) application = gtk_application_new(app_id.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
  g_signal_connect(application, "command-line", G_CALLBACK(on_command_line), &program);
  std::vector<char*> args;
  for (auto& arg : forwarded) args.push_back(arg.data());
  args.push_back(nullptr);
  return g_application_run(G_APPLICATION(application), static_cast<int>(args.size() - 1), args.data());
}
