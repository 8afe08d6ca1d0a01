// Text being typed into the two capture fields: the Inbox page's and the quick sheet's.
import type { Slice } from "../../foundation/state.svelte";

export const inboxSlice: Slice<{ capture: string; quick: string }> = {
  initial: () => ({ capture: "", quick: "" }),
  parks: true,
  draft(inbox) {
    return inbox.capture || inbox.quick ? { ...inbox } : null;
  },
  takeDraft(inbox, _app, kept) {
    Object.assign(inbox, kept);
  },
};
