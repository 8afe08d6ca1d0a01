#include "shell/reply.hpp"

#include <glib.h>

#include <string>

#include "shell/held_answers.hpp"

// WebKitGTK declares no cleanup for this boxed type.
G_DEFINE_AUTOPTR_CLEANUP_FUNC(WebKitScriptMessageReply, webkit_script_message_reply_unref)

namespace shell {

namespace {

// A reply of a megabyte costs the main thread a few milliseconds to make and to send; a larger
// one is fetched by the page instead.
constexpr std::size_t reply_bytes = std::size_t{1} << 20;

}  // namespace

void send_answer(WebKitScriptMessageReply* taken_reply, JSCContext* taken_context, Answer answer) {
  g_autoptr(WebKitScriptMessageReply) reply = taken_reply;
  g_autoptr(JSCContext) context = taken_context;
  if (!answer) {
    webkit_script_message_reply_return_error_message(reply, answer.error().c_str());
    return;
  }
  // No answer's JSON text begins with "ipc:", so the page's bridge tells an address apart.
  const std::string text = answer->size() <= reply_bytes ? std::move(*answer) : hold_answer(std::move(*answer));
  g_autoptr(JSCValue) value = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
}

}  // namespace shell
