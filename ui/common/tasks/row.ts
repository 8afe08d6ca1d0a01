// What a task row shows besides its buttons.
import type { App } from "../../foundation/app.svelte";
import type { EntryRecord } from "../../foundation/entries";

/**
 * The small line under the title: the project's title (only an active one, so `projects` is
 * the active projects), the person and the minutes, joined by " · "; empty when none is set.
 */
export function taskDetails(app: App, task: EntryRecord, projects: readonly EntryRecord[]): string {
  const { translate } = app;
  const project = task.project ? projects.find((entry) => entry.uid === task.project)?.title : "";
  const minutes = task.minutes?.trim() ? `${task.minutes.trim()} ${translate("мин")}` : "";
  return [project, task.person, minutes].filter(Boolean).join(" · ");
}
