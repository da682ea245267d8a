// SPDX-License-Identifier: MIT
// bench/web's measuring part: see bench/web. Prints the page's gzipped size, file by file, then
// the medians of the first-frame times.
import { readdirSync, readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { out, serve, launchBrowser, phone, GamePage } from "../tests/web/harness.mjs";

const runs = Number(process.env.RUNS || 5);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const sizes = readdirSync(out, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .map((entry) => {
    const file = path.join(entry.parentPath ?? entry.path, entry.name);
    const bytes = readFileSync(file);
    return { name: path.relative(out, file), raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  })
  .sort((a, b) => b.gzipped - a.gzipped);
const mb = (bytes) => (bytes / 1e6).toFixed(2).padStart(6) + " MB";
console.log("page size (gzip -9)          raw        gzipped");
for (const s of sizes) console.log(`  ${s.name.padEnd(24)} ${mb(s.raw)}  ${mb(s.gzipped)}`);
const total = sizes.reduce((t, s) => ({ raw: t.raw + s.raw, gzipped: t.gzipped + s.gzipped }), { raw: 0, gzipped: 0 });
console.log(`  ${"all".padEnd(24)} ${mb(total.raw)}  ${mb(total.gzipped)}   (budget 5.00 MB gzipped)`);

// One fresh profile: the first visit, then a return visit once the service worker keeps the files.
async function visitTwice(browser, url) {
  const context = await browser.newContext(phone("portrait"));
  try {
    const game = await GamePage.open(context);
    const times = [];
    for (const visit of ["first", "return"]) {
      if (visit === "first") await game.start(url);
      else await game.reload();
      await game.waitFor(() => window.plovarnTimes.firstFrame > 0, "the first frame");
      times.push(await game.page.evaluate(() => ({ ...window.plovarnTimes })));
      if (visit === "first") {
        await game.waitForAsync(async () => !!navigator.serviceWorker.controller && (await caches.keys()).length === 1,
                                "the service worker's copy");
      }
    }
    return times;
  } finally {
    await context.close();
  }
}

const server = await serve(out);
const browser = await launchBrowser();
const first = [], back = [];
try {
  for (let i = 0; i < runs; ++i) {
    const [a, b] = await visitTwice(browser, server.url);
    first.push(a);
    back.push(b);
    console.log(`  run ${i + 1}: first visit ${a.firstFrame.toFixed(0)} ms, return visit ${b.firstFrame.toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  server.close();
}
const ms = (values) => median(values).toFixed(0).padStart(6) + " ms";
console.log(`navigation to first frame, headless Chromium, 390x844 touch, median of ${runs}:`);
console.log("                                files downloaded   first game frame");
console.log(`  first visit (local server)   ${ms(first.map((t) => t.downloaded))}          ${ms(first.map((t) => t.firstFrame))}`);
console.log(`  return visit (kept copy)     ${ms(back.map((t) => t.downloaded))}          ${ms(back.map((t) => t.firstFrame))}`);
