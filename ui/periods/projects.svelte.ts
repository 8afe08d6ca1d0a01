// Which project the projects page shows; none when the page is opened anew.
import type { Slice } from "../foundation/features";

export const projects = $state({
  /** uid of the project shown on the projects page */
  selected: "",
});

export const projectsSlice: Slice = {
  reset() {
    projects.selected = "";
  },
  park() {
    return projects.selected;
  },
  restore(parked) {
    projects.selected = parked as string;
  },
  showing(page) {
    if (page === "projects") projects.selected = "";
  },
};
