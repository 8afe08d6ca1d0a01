/*
 * Runs work on a pool thread and passes its answer to done, both kept in a Job that the GTask owns
 * and frees. run_job stores the answer before it returns the task, so finish_job finds it set.
 */
#include "shell/workers.hpp"

#include <exception>
#include <optional>

#include <gio/gio.h>

namespace shell {

namespace {

struct Job {
  std::function<Answer()> work;
  std::function<void(Answer)> done;
  std::optional<Answer> answer;
};

void run_job(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<Job*>(data);
  // An exception must not escape into GLib's C code; turned into a failed answer, it still reaches
  // done.
  try {
    job->answer = job->work();
  } catch (const std::exception& e) {
    job->answer = fail(std::string("task panicked: ") + e.what());
  } catch (...) {
    job->answer = fail("task panicked");
  }
  g_task_return_boolean(task, TRUE);
}

void finish_job(GObject*, GAsyncResult* result, gpointer) {
  auto* job = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
  job->done(std::move(*job->answer));
}

}  // namespace

void run_blocking(std::function<Answer()> work, std::function<void(Answer)> done) {
  g_autoptr(GTask) task = g_task_new(nullptr, nullptr, finish_job, nullptr);
  g_task_set_task_data(task, new Job{std::move(work), std::move(done), std::nullopt},
                       [](gpointer data) { delete static_cast<Job*>(data); });
  g_task_run_in_thread(task, run_job);
}

}  // namespace shell
