// Which project the projects page shows; none when the page is opened anew.
import type { Slice } from "../foundation/state.svelte";

export const projectsSlice: Slice<{
  /** uid of the project shown on the projects page */
  selected: string;
}> = {
  initial: () => ({ selected: "" }),
  parks: true,
  showing(projects, _app, page) {
    if (page === "projects") projects.selected = "";
  },
};
