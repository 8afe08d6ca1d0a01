#pragma once
#include <string_view>
// The page's half of the bridge, run at the start of every document of the app's own origin.

namespace shell {

// The type a held listing in the split form (split_listing.hpp) is served as; the script below
// spells it too.
inline constexpr const char* split_mime = "application/vnd.lumeth.split";

// What stands for the bridge's key in the script below; the window puts a random one in its place
// at start (window.cpp says why).
inline constexpr std::string_view bridge_key_slot = "@BRIDGE_KEY@";

// Marks the page as inside the desktop host. A large answer's reply is the ipc: address of its
// JSON text (reply.hpp); postMessage fetches it here, so that it resolves with the text either
// way, or with the value itself for a listing in the split form. On the prototype: the
// handler's own object may be collected and made anew between calls. Every message carries the
// key, which lives only in this closure; Reflect.apply is taken before any page script runs, so
// a page that replaces Function.prototype.call never sees the key.
inline constexpr const char* page_bridge_script = R"js(window.desktopHost = true;
(() => {
  const handler = Object.getPrototypeOf(window.webkit.messageHandlers.ipc);
  const post = handler.postMessage;
  const apply = Reflect.apply;
  const key = "@BRIDGE_KEY@";
  const get = window.fetch.bind(window);
  // Each file's text is decoded alone from its bytes, and the object is made here: the page
  // holds no copy of the whole journal beside the texts.
  const unsplit = (bytes) => {
    const decoder = new TextDecoder();
    const line = bytes.indexOf(10);
    let at = line + 1;
    const value = JSON.parse(decoder.decode(bytes.subarray(at + Number(decoder.decode(bytes.subarray(1, line))))));
    for (const list of Array.isArray(value) ? [value] : Object.values(value)) {
      if (!Array.isArray(list)) continue;
      for (let i = 0; i < list.length; i++) {
        const file = list[i];
        if (typeof file?.bytes !== "number") continue;
        list[i] = { path: file.path, text: decoder.decode(bytes.subarray(at, (at += file.bytes))), hash: file.hash };
      }
    }
    return value;
  };
  // A JSON text is decoded as it arrives, in WebKit's small chunks: the text is ready soon after
  // the last one, and no copy of the whole body is kept beside it.
  const fetched = async (address) => {
    try {
      const response = await get(address);
      if (response.headers.get("Content-Type") === "application/vnd.lumeth.split")
        return unsplit(new Uint8Array(await response.arrayBuffer()));
      const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
      let text = "";
      for (let part = await reader.read(); !part.done; part = await reader.read()) text += part.value;
      return text;
    } catch (error) {
      throw new Error("the host's answer did not arrive: " + error.message);
    }
  };
  handler.postMessage = function (message) {
    return apply(post, this, [{ cmd: message?.cmd, args: message?.args, key }])
      .then((reply) => (typeof reply === "string" && reply.startsWith("ipc:") ? fetched(reply) : reply));
  };
})();
)js";

}  // namespace shell
