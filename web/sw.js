// SPDX-License-Identifier: MIT
// Keeps every file of one build of the game in the browser, so that after the first visit the game
// starts without the network. make-page writes the build's name and file list into this file, so
// each build is a new service worker: it fetches its files into a cache of its own, takes over,
// and deletes the caches of older builds.
"use strict";

// This build: its name and each file with its size and SHA-256 (one line, written by make-page).
const BUILD = {"id": "unbuilt", "files": {}};

const PREFIX = "plovarn-";
const CACHE = PREFIX + BUILD.id;
const FILES = Object.keys(BUILD.files);

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Fetches one file for the cache and checks it is this build's. A revalidated copy from the
// browser's own cache usually is (the server answers "not modified"); when it is not, because the
// host's dates are too coarse to tell two builds apart or it still serves part of the last one,
// the file is fetched again in full, and a cache that would mix two builds is never made.
async function fetchForCache(name) {
  for (const mode of ["no-cache", "reload"]) {
    const response = await fetch(name, { cache: mode });
    if (!response.ok) throw new Error(name + ": the server answered " + response.status);
    if ((await sha256(await response.clone().arrayBuffer())) === BUILD.files[name].sha256) return response;
  }
  throw new Error(name + " on the server is not the file of build " + BUILD.id);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const replies = await Promise.all(FILES.map(fetchForCache));
    const cache = await caches.open(CACHE);
    await Promise.all(replies.map((reply, i) => cache.put(FILES[i], reply)));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page and its files come from the cache, whatever the query (`?args=` picks the game's
// options, not a file); anything else, such as requests to other sites, goes to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" && (name === "" || name.endsWith("/"))) name += "index.html";
  if (!FILES.includes(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(name);
    return kept || fetch(request);
  })());
});
