import type { App } from "./app.svelte";
import type { Caches } from "./caches";
import { periodEntryOf, previousDayOf, tasksOfDay } from "./collections";
import { periodKeys as keysOf } from "./dates";
import { namedEntry, seasonAnchor, type EntryRecord } from "./entries";
import type { Listed, Skip } from "./listed";
import type { Copy } from "./copies/copies";
import { clearView, type PageId, type View } from "./view.svelte";
import { isMain } from "./fields";

/** The journal a session holds; a session with none holds `closed`. */
type Journal = typeof closed;

/** The real session, parked while the sample journal is shown. */
export interface Snapshot {
  journal: Journal;
  day: string;
  today: string;
  page: PageId;
  /** what each feature parked, in registration order */
  slices: unknown[];
}

const noTasks: EntryRecord[] = [];

/** A session with no journal open, which closing one returns to; its lists are never edited in place. */
const closed = {
  records: [] as EntryRecord[],
  path: "",
  token: "",
  /** the listed files that are not entries in memory, and why */
  skipped: [] as Skip[],
  /** sync tools' conflict copies of entries, each waiting for the person's choice */
  copies: [] as Copy[],
  /** The last full listing of the open journal, the base of the next one's difference. */
  listed: null as Listed | null,
  /** where the view stood in the journal open before an empty folder was opened, to go back to */
  before: null as { page: PageId; day: string } | null,
};

/** The journal in memory and everything derived from it; each app instance has one. */
export class Session {
  /** Replaced as a whole on every change, never edited in place. */
  records = $state.raw(closed.records);
  path = $state(closed.path);
  token = $state(closed.token);
  busy = $state(false);
  sample = $state(false);
  skipped = $state.raw(closed.skipped);
  copies = $state.raw(closed.copies);
  /** the paths of the entries that have a conflict copy */
  conflicted = $derived(new Set(this.copies.map((copy) => copy.of)));
  snapshot = $state.raw<Snapshot | null>(null);
  /** the remembered journal's folder when it was not found at start; "" otherwise */
  missing = $state("");
  before = closed.before;
  /** the tour lesson the sample was entered from; -1 for none */
  lesson = $state(-1);
  /** the today the sample journal was built for; its seasons stay counted from that week */
  sampleDay = $state("");

  listed = closed.listed;
  /** Moved on by every save and reset; a refresh answer only counts if it has not. */
  generation = 0;
  refreshing = false;
  pending = false;
  /** the refresh that waits is to read every file again (Ctrl+R) */
  pendingWhole = false;
  changedPaths = new Set<string>();
  /** the copies (path and hash) whose texts the host was asked to keep in this opening */
  keptCopies = new Set<string>();
  fullReload = false;
  debounce: ReturnType<typeof setTimeout> | undefined;

  private readonly view: View;
  private readonly caches: Caches;

  constructor(view: View, caches: Caches) {
    this.view = view;
    this.caches = caches;
  }

  /** Back to no journal open. */
  close(): void {
    Object.assign(this, closed);
  }

  /** The journal held now, to be given back with Object.assign. */
  journal(): Journal {
    const { records, path, token, skipped, copies, listed, before } = this;
    return { records, path, token, skipped, copies, listed, before };
  }

  get journalOpen(): boolean {
    return this.path !== "" || this.sample;
  }

  /** The today a journal without a season anchor counts its seasons from. */
  get gridToday(): string {
    return this.sample ? this.sampleDay : this.view.today;
  }

  // Updated from the records that changed; a list nothing touched keeps its identity.
  #derived = $derived.by(() => this.caches.derived.of(this.records));
  activeEntries = $derived(this.#derived.active.all);
  activeTasks = $derived(this.#derived.active.task);
  inboxItems = $derived(this.#derived.inbox);
  archived = $derived(this.#derived.archived);
  notes = $derived(this.#derived.notes);
  projects = $derived(this.#derived.active.project);
  goals = $derived(this.#derived.active.goal);
  days = $derived(this.#derived.days);
  previousDay = $derived.by(() => previousDayOf(this.days, this.view.day));
  anchor = $derived.by(() => seasonAnchor(this.caches, this.records, this.gridToday));
  periodKeys = $derived.by(() => keysOf(this.view.day, this.anchor));
  dayEntry = $derived.by(() => namedEntry(this.caches, this.records, "day", this.view.day));
  periodEntry = $derived.by(() => periodEntryOf(this.caches, this.records, this.view.page, this.periodKeys));
  /** the active tasks with a date, by date */
  tasksByDate = $derived(this.#derived.tasksByDate);
  #onDay = $derived.by(() => this.tasksByDate.get(this.view.day) ?? noTasks);
  dayTasks = $derived.by(() => tasksOfDay(this.#onDay, this.view.day));
  dayPriorities = $derived(this.dayTasks.filter(isMain));
  dayOthers = $derived(this.dayTasks.filter((task) => !isMain(task)));
}

/** Run at every change of session: drops pending refresh work and clears view and drafts. */
export function resetView(app: App): void {
  const { session } = app;
  session.generation++;
  session.changedPaths.clear();
  session.keptCopies.clear();
  session.fullReload = false;
  clearTimeout(session.debounce);
  session.debounce = undefined;
  session.pending = false;
  session.pendingWhole = false;
  session.lesson = -1;
  clearView(app);
}
