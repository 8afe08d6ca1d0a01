#pragma once
// Handing a command's answer back to the page that asked.
#include <webkit2/webkit2.h>

#include "answer.hpp"

namespace shell {

// Takes over one reference to reply and to context. The reply carries the answer's JSON text,
// or for a large answer the ipc: address the page's bridge fetches it from (held_answers.hpp).
void send_answer(WebKitScriptMessageReply* reply, JSCContext* context, Answer answer);

}  // namespace shell
