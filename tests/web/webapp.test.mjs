// SPDX-License-Identifier: MIT
// The page as a web app: Chromium finds it installable (its manifest and icons), the service
// worker keeps every file of the build so that a reload with the network cut still starts the
// game, and a new build served in its place replaces the kept copy. The page is served from a copy
// of the build, which the last case rebuilds.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, appendFileSync, readdirSync, rmSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import path from "node:path";
import { out, serve, launchBrowser, phone, GamePage, decodePng, START_TIMEOUT } from "./harness.mjs";

const makePage = process.env.PLOVARN_WEB_MAKE_PAGE || "web/make-page";

let dir, server, browser, context, game;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), "plovarn-webapp-"));
  cpSync(out, dir, { recursive: true });
  server = await serve(dir);
  browser = await launchBrowser();
  context = await browser.newContext(phone("portrait"));
  game = await GamePage.open(context);
  await game.start(server.url);
});
after(async () => {
  await browser?.close();
  server?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

function buildOnDisk() {
  const text = readFileSync(path.join(dir, "files.js"), "utf8");
  return JSON.parse(text.slice(text.indexOf("{"), text.lastIndexOf("}") + 1));
}

// Waits until the service worker controls the page and its caches are exactly [plovarn-ID].
async function waitForKeptBuild(id) {
  await game.waitForAsync(async (wanted) => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.length === 1 && names[0] === wanted;
  }, "the service worker to keep build " + id, START_TIMEOUT, "plovarn-" + id);
}

test("Chromium finds the page installable, with our name and icons", async () => {
  await waitForKeptBuild(buildOnDisk().id);
  const manifest = await game.cdp.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, [], "manifest errors");
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, "Plovarn");
  assert.equal(data.display, "fullscreen");
  assert.equal(data.orientation, "any");
  for (const size of [192, 512]) {
    const icon = data.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `no ${size} px icon in the manifest`);
    const png = decodePng(readFileSync(path.join(dir, icon.src)));
    assert.deepEqual([png.width, png.height], [size, size], icon.src);
  }
  // A test's browser context is a private window, where nothing installs; that aside, nothing
  // may stand in the way.
  const { installabilityErrors } = await game.cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
});

test("the service worker keeps every file of the build", async () => {
  const onDisk = readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name)).split(path.sep).join("/"))
    .filter((f) => f !== "sw.js")
    .sort();
  const kept = await game.page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
  });
  assert.deepEqual(kept, onDisk);
});

test("with the network cut, a reload still starts the game", async () => {
  await context.setOffline(true);
  try {
    await game.reload();
    await game.waitForLine(/Saved data: \d+ values read/);
    await game.waitFrames(30);
  } finally {
    await context.setOffline(false);
  }
});

test("a new build served in its place replaces the kept one", async () => {
  const old = buildOnDisk().id;
  appendFileSync(path.join(dir, "page.css"), "\n/* the next build */\n");
  execFileSync(makePage, [dir], { stdio: "pipe" });
  const next = buildOnDisk().id;
  assert.notEqual(next, old, "make-page gave the changed build the old name");
  // The browser looks for a new service worker on each visit.
  await game.reload();
  await waitForKeptBuild(next);
  const css = await game.page.evaluate(async () => (await (await caches.match("page.css")).text()));
  assert.match(css, /the next build/);
  await context.setOffline(true);
  try {
    await game.reload();
    await game.waitFrames(30);
  } finally {
    await context.setOffline(false);
  }
});
