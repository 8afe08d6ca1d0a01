// Start-up: the open-journal state, the command table and the one window.
#include <glib.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "config.hpp"
#include "dispatch.hpp"
#include "shell/chooser.hpp"
#include "shell/opener.hpp"
#include "shell/renderer.hpp"
#include "shell/resources.hpp"
#include "shell/updater.hpp"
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

}  // namespace

int main(int argc, char** argv) {
  bool automation = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--automation") automation = true;

  Context context = start_context();
  if (context.problem) {
    std::fprintf(stderr, "Lumeth Day: %s\n", context.problem->c_str());
    return 101;
  }
  shell::choose_renderer();
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "Lumeth Day: cannot open the display\n");
    return 1;
  }

  // Found before any update can replace the file, so restart runs the installed one.
  std::error_code unknown;
  static shell::Updater updater{std::filesystem::read_symlink("/proc/self/exe", unknown),
                                std::vector<std::string>(argv, argv + argc), shell::emit_event, shell::run_blocking};
  static host::Host app{{}, shell::desktop_chooser(), context.data_dir, shell::emit_event, shell::open_target};
  const host::Runner workers = [](std::function<Answer()> work, host::Reply reply) {
    shell::run_blocking(std::move(work), std::move(reply));
  };
  shell::open_window({context.data_dir, automation},
                     [workers](const std::string& name, const nlohmann::ordered_json& args, host::Reply reply) {
                       return host::dispatch(app, name, args, reply, workers) ||
                              shell::updater_command(updater, name, args, std::move(reply));
                     });
  gtk_main();
  return 0;
}
