// SPDX-License-Identifier: MIT
// When the game cannot be downloaded, the page says why on its download screen instead of
// staying blank: a host that lacks one of the game's files, and a first visit without a network.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { out, serve, launchBrowser, phone, GamePage } from "./harness.mjs";

let dir, server, browser;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), "plovarn-loader-"));
  cpSync(out, dir, { recursive: true });
  rmSync(path.join(dir, "plovarn.data"));
  server = await serve(dir);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

const cases = [
  { name: "a file missing on the host", offline: false, says: /could not be downloaded \(plovarn\.data: the server answered 404\)/ },
  { name: "no network on the first visit", offline: true, says: /No connection, and this game has not been kept on this device yet/ },
];

for (const c of cases) {
  test(`${c.name}: the download screen says so`, async () => {
    const context = await browser.newContext(phone("portrait"));
    try {
      const game = await GamePage.open(context);
      if (c.offline) {
        // The page itself comes from the host; only the game's files meet the cut network.
        await game.page.route("**/plovarn.*", (route) => route.abort("internetdisconnected"));
        await game.page.addInitScript(() => Object.defineProperty(navigator, "onLine", { get: () => false }));
      }
      await game.guarded(game.page.goto(server.url, { waitUntil: "load" }));
      await game.waitFor(() => document.getElementById("loading").classList.contains("failed"), "the failure's message");
      const text = await game.page.textContent("#loading-status");
      assert.match(text, c.says);
      assert.ok(await game.page.isVisible("#loading-status"), "the message is shown");
    } finally {
      await context.close();
    }
  });
}
