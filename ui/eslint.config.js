// The UI's boundaries, checked by the test command: only the typed bridge touches the host's
// message handler, a feature reaches other code only through the foundation and the common
// modules, never through another feature's files, and neither the foundation nor a common module
// imports a feature.
import js from "@eslint/js";
import svelte from "eslint-plugin-svelte";
import globals from "globals";
import ts from "typescript-eslint";
import svelteConfig from "./svelte.config.js";

const features = ["day", "periods", "onboarding", "updates"];

/** Imports, static or dynamic, of the named top-level folders, from anywhere below `ui/`. */
function importsOf(folders, message) {
  const regex = `^(\\.\\./)+(${folders.join("|")})/`;
  return {
    "no-restricted-imports": ["error", { patterns: [{ regex, message }] }],
    "no-restricted-syntax": [
      "error",
      ...webkitSyntax,
      { selector: `ImportExpression[source.value=/${regex.replaceAll("/", "\\/")}/]`, message },
    ],
  };
}

const webkitMessage = "Only foundation/host.ts and foundation/bridge/ talk to the host's message handler.";
const webkitSyntax = [{ selector: "MemberExpression[property.name='webkit']", message: webkitMessage }];

export default ts.config(
  { ignores: ["dist/", "node_modules/", "art/"] },
  js.configs.recommended,
  ...ts.configs.recommended,
  ...svelte.configs.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
  {
    files: ["**/*.svelte", "**/*.svelte.ts"],
    languageOptions: { parserOptions: { parser: ts.parser, extraFileExtensions: [".svelte"], svelteConfig } },
  },
  {
    rules: {
      "no-restricted-globals": ["error", { name: "webkit", message: webkitMessage }],
      "no-restricted-syntax": ["error", ...webkitSyntax],
      // Each feature's pages.ts adds its declarations to the page ids this way.
      "@typescript-eslint/no-empty-object-type": ["error", { allowInterfaces: "with-single-extends" }],
      // Plain collections and dates where nothing reacts to their change: they are rebuilt or
      // replaced, never changed in place under a reader.
      "svelte/prefer-svelte-reactivity": "off",
      // Lists of fixed places (the sidebar's entries, the rail's groups, the search results)
      // redraw in place; keying them would change nothing a person sees.
      "svelte/require-each-key": "off",
    },
  },
  {
    // The file format refuses control characters in a field.
    files: ["foundation/entries.ts"],
    rules: { "no-control-regex": "off" },
  },
  ...features.map((feature) => ({
    files: [`${feature}/**`],
    rules: importsOf(
      features.filter((other) => other !== feature),
      `A feature imports the foundation and the common modules, never another feature (${feature}).`,
    ),
  })),
  // The tests of the foundation and of the common modules may check how the features use them.
  {
    files: ["common/**"],
    ignores: ["**/*.test.ts"],
    rules: importsOf(features, "A common module belongs to no feature and imports none."),
  },
  {
    files: ["foundation/**"],
    ignores: ["**/*.test.ts"],
    rules: importsOf([...features, "common"], "The foundation knows no feature."),
  },
  {
    files: ["foundation/host.ts", "foundation/bridge/**"],
    rules: { "no-restricted-globals": "off", "no-restricted-syntax": "off" },
  },
);
