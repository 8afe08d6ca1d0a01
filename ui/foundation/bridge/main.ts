// The page half's bundle (vite.bridge.config.ts): injected by the host into the top frame alone.
import { install, type BridgeWindow } from "./install";
import { bridgeKey } from "./key";

install(window as unknown as BridgeWindow, bridgeKey);
