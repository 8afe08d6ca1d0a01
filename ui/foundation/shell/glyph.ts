// Icons for long lists (task rows, entry rows) as plain SVG markup. A Lucide component builds
// its SVG anew for every row (two components, derived attributes, an element per shape);
// seventy-five task rows with three icons each spend half of a page's drawing on that. Each
// icon is drawn once by its own component and its markup reused.
import { mount, unmount, type Component } from "svelte";

const built = new Map<Component, [string?, string?]>();

/** The SVG the icon component draws with its default size and stroke, optionally filled. */
export function glyphMarkup(icon: Component<{ fill?: string }>, filled = false): string {
  const forms = built.get(icon) ?? [];
  const at = filled ? 1 : 0;
  if (forms[at] === undefined) {
    const target = document.createElement("div");
    const drawn = mount(icon, { target, props: filled ? { fill: "currentColor" } : {} });
    forms[at] = target.innerHTML;
    void unmount(drawn);
    built.set(icon, forms);
  }
  return forms[at]!;
}
