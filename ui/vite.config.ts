import { defineConfig } from "vitest/config";
import { svelte } from "@sveltejs/vite-plugin-svelte";

export default defineConfig({
  plugins: [svelte()],
  base: "./",
  build: { outDir: process.env.LUMETH_UI_OUT ?? "dist", emptyOutDir: true, assetsInlineLimit: 0 },
  // Tests load Svelte's browser build, so state modules react as they do in the page.
  resolve: process.env.VITEST ? { conditions: ["browser"] } : undefined,
  // A test's time limit only guards against a hang: tests that load fresh session modules (and
  // compile the features' components) take seconds while the end-to-end suite shares the cores.
  test: { include: ["**/*.test.ts"], exclude: ["node_modules/**", "dist/**"], testTimeout: 30_000 },
});
