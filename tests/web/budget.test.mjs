// SPDX-License-Identifier: MIT
// Everything the page fetches, compressed as a host would send it, stays within 5 MB: every file
// of the built page gzipped (level 9) and added up. On failure the biggest files are named.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { out } from "./harness.mjs";

const BUDGET = 5_000_000;

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
}

test("the page gzipped is at most 5 MB in all", () => {
  const sizes = filesUnder(out).map((file) => ({
    file: path.relative(out, file),
    gzipped: gzipSync(readFileSync(file), { level: 9 }).length,
  }));
  for (const name of ["index.html", "plovarn.js", "plovarn.wasm", "plovarn.data"]) {
    assert.ok(sizes.some((s) => s.file === name), `${out} has no ${name}: not a built page`);
  }
  const total = sizes.reduce((sum, s) => sum + s.gzipped, 0);
  const biggest = sizes.sort((a, b) => b.gzipped - a.gzipped).slice(0, 5)
    .map((s) => `${s.file} ${(s.gzipped / 1e6).toFixed(2)} MB`).join(", ");
  console.log(`gzipped: ${(total / 1e6).toFixed(2)} MB (${biggest})`);
  assert.ok(total <= BUDGET, `${(total / 1e6).toFixed(2)} MB gzipped, over the 5 MB budget: ${biggest}`);
});
