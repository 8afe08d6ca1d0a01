import { defineConfig } from "vite";
import { svelte } from "@sveltejs/vite-plugin-svelte";

export default defineConfig({
  plugins: [svelte()],
  base: "./",
  build: { outDir: process.env.LUMETH_UI_OUT ?? "dist", emptyOutDir: true, assetsInlineLimit: 0 },
  test: { include: ["**/*.test.ts"], exclude: ["node_modules/**", "dist/**"] },
});
