// Text being typed into the two capture fields: the Inbox page's and the quick sheet's.
import type { Slice } from "../../foundation/features";

export const inbox = $state({ capture: "", quick: "" });

export const inboxSlice: Slice = {
  reset() {
    Object.assign(inbox, { capture: "", quick: "" });
  },
  park() {
    return { ...inbox };
  },
  restore(parked) {
    Object.assign(inbox, parked);
  },
  draft() {
    return inbox.capture || inbox.quick ? { ...inbox } : null;
  },
  takeDraft(kept) {
    Object.assign(inbox, kept);
  },
};
