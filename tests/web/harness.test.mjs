// SPDX-License-Identifier: MIT
// The harness itself: a page that throws or a game that aborts must fail the wait in progress at
// once, with the reason, and a healthy page must not. Small pages of our own stand in for the game.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serve, launchBrowser, phone, GamePage } from "./harness.mjs";

// Each page starts a pretend main loop, then does what its case says after a few frames.
const cases = [
  { name: "healthy", then: "", fails: null },
  { name: "throws", then: "throw new Error('the ball fell off');", fails: /page error: .*the ball fell off/ },
  { name: "aborts", then: "console.error('Aborted(out of memory)');", fails: /the game aborted: Aborted\(out of memory\)/ },
  { name: "rejects", then: "Promise.reject(new Error('no green'));", fails: /page error: .*no green/ },
];

let dir, server, browser;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), "plovarn-harness-"));
  for (const c of cases) {
    writeFileSync(path.join(dir, c.name + ".html"), `<!DOCTYPE html><script>
      var Module = { frameCount: 0, gameReady: false };
      function frame() {
        Module.frameCount++;
        if (Module.frameCount === 3) Module.gameReady = true;
        if (Module.frameCount === 10) { ${c.then} }
        requestAnimationFrame(frame);
      }
      requestAnimationFrame(frame);
    </script>`);
  }
  server = await serve(dir);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(dir, { recursive: true, force: true });
});

for (const c of cases) {
  test(`a page that ${c.name === "healthy" ? "runs cleanly passes" : c.name + " fails the wait"}`, async () => {
    const context = await browser.newContext(phone("portrait"));
    try {
      const game = await GamePage.open(context);
      await game.start(server.url + c.name + ".html");
      // A wait long past the failure's frame.
      const waited = game.waitFrames(60);
      if (c.fails) await assert.rejects(waited, c.fails);
      else await waited;
    } finally {
      await context.close();
    }
  });
}
