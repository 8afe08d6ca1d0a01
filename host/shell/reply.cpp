#include "shell/reply.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string>

// WebKitGTK declares no cleanup for this boxed type.
G_DEFINE_AUTOPTR_CLEANUP_FUNC(WebKitScriptMessageReply, webkit_script_message_reply_unref)

namespace shell {

namespace {

// Turning text into a JavaScript string costs about 5 ms per megabyte here; two megabytes a
// turn keep each step far below a frame's worth of a stall.
constexpr std::size_t slice_bytes = std::size_t{2} << 20;

// WebKit flattens the joined string and hashes it inside the call that sends the reply, which
// made that call stall the window for about 150 ms on a 30 MB answer. Each is done in a turn of
// its own beforehand and kept by the string, so the call is left with its copying.
constexpr std::array<const char*, 2> preparations{
    "(text) => text.charCodeAt(text.length - 1)",
    "(text) => new Map().set(text, 0).size",
};

// A text being turned into one JavaScript string, a slice at a time. The slices are joined by
// JavaScript's own concatenation, which links them without copying until the first
// preparation flattens them into one string.
struct Slicing {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::string text;
  std::size_t at = 0;
  JSCValue* joined = nullptr;
  JSCValue* join = nullptr;
  std::size_t prepared = 0;

  ~Slicing() {
    g_clear_object(&joined);
    g_clear_object(&join);
    g_object_unref(context);
    webkit_script_message_reply_unref(reply);
  }
};

// The end of a slice that starts at `at`: never inside a UTF-8 sequence.
std::size_t slice_end(const std::string& text, std::size_t at) {
  std::size_t end = std::min(text.size(), at + slice_bytes);
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) ++end;
  return end;
}

// The string's preparations for the reply, one a turn; false once all are done.
bool prepare_next(Slicing* job) {
  if (job->prepared == preparations.size()) return false;
  g_autoptr(JSCValue) step = jsc_context_evaluate(job->context, preparations[job->prepared++], -1);
  g_autoptr(JSCValue) done = jsc_value_function_call(step, JSC_TYPE_VALUE, job->joined, G_TYPE_NONE);
  return true;
}

gboolean next_slice(gpointer data) {
  auto* job = static_cast<Slicing*>(data);
  if (job->at == job->text.size()) {
    if (prepare_next(job)) return G_SOURCE_CONTINUE;
    webkit_script_message_reply_return_value(job->reply, job->joined);
    return G_SOURCE_REMOVE;
  }
  const std::size_t end = slice_end(job->text, job->at);
  g_autoptr(GBytes) bytes = g_bytes_new_static(job->text.data() + job->at, end - job->at);
  JSCValue* part = jsc_value_new_string_from_bytes(job->context, bytes);
  job->at = end;
  if (!job->joined) {
    job->joined = part;
  } else {
    JSCValue* both = jsc_value_function_call(job->join, JSC_TYPE_VALUE, job->joined, JSC_TYPE_VALUE, part, G_TYPE_NONE);
    g_object_unref(part);
    g_object_unref(job->joined);
    job->joined = both;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

void send_answer(WebKitScriptMessageReply* taken_reply, JSCContext* taken_context, Answer answer) {
  if (!answer) {
    g_autoptr(WebKitScriptMessageReply) reply = taken_reply;
    g_autoptr(JSCContext) context = taken_context;
    webkit_script_message_reply_return_error_message(reply, answer.error().c_str());
    return;
  }
  if (answer->size() <= slice_bytes) {
    g_autoptr(WebKitScriptMessageReply) reply = taken_reply;
    g_autoptr(JSCContext) context = taken_context;
    g_autoptr(JSCValue) value = jsc_value_new_string(context, answer->c_str());
    webkit_script_message_reply_return_value(reply, value);
    return;
  }
  auto* job = new Slicing{taken_reply, taken_context, std::move(*answer)};
  job->join = jsc_context_evaluate(job->context, "(a, b) => a + b", -1);
  // Above redrawing, so the reply is not starved, and one slice per turn so drawing goes on.
  g_idle_add_full(G_PRIORITY_HIGH_IDLE + 10, next_slice, job,
                  [](gpointer data) { delete static_cast<Slicing*>(data); });
}

}  // namespace shell
