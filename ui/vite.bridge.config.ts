// The page's half of the bridge as one script of its own, which the host injects before the page
// runs (host/shell/window.cpp); the build compiles it into the executable beside the UI.
import { defineConfig } from "vite";

export default defineConfig({
  publicDir: false,
  build: {
    outDir: process.env.LUMETH_BRIDGE_OUT ?? "dist-bridge",
    emptyOutDir: true,
    lib: { entry: "foundation/bridge/main.ts", formats: ["iife"], name: "lumethBridge", fileName: () => "bridge.js" },
  },
});
