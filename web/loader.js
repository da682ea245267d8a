// SPDX-License-Identifier: MIT
// Starts the game on this page. It downloads the game's three files itself (the script, the
// WebAssembly and the content package) so that the page can show how far the download is, hands
// the bytes to the game's script through `Module`, and takes the download screen away when the
// game has drawn its first frame. Once the game runs it registers the service worker (sw.js),
// which keeps every file of this build for the next visit, with or without the network.
"use strict";

(function () {
  var build = self.plovarnBuild || { id: "", files: {} };
  var loading = document.getElementById("loading");
  var bar = document.getElementById("loading-bar");
  var statusLine = document.getElementById("loading-status");
  var canvas = document.getElementById("canvas");
  var started = false;
  var failed = false;

  function showStatus(text) {
    statusLine.textContent = text;
  }

  function showFailure(text) {
    if (failed) return;
    failed = true;
    loading.classList.remove("done");
    loading.classList.add("failed");
    showStatus(text);
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  // `?args=--play%20ten-shots%20--seed%203` passes options to the game, as on a command line.
  function commandLine() {
    var args = new URLSearchParams(location.search).get("args");
    return args ? args.split(/\s+/).filter(function (a) { return a.length > 0; }) : [];
  }

  // Every download adds to one bar. A file's size comes from this build's list (files.js), which
  // is right whatever the server compresses; a file it does not list counts by its reply's length.
  var progress = { loaded: {}, total: {} };

  function showProgress() {
    if (failed) return;  // the other downloads may still be running: the reason stays shown
    var loaded = 0;
    var total = 0;
    for (var name in progress.total) {
      loaded += progress.loaded[name];
      total += Math.max(progress.total[name], progress.loaded[name]);
    }
    var share = total > 0 ? Math.min(1, loaded / total) : 0;
    bar.style.width = (share * 100).toFixed(1) + "%";
    loading.setAttribute("aria-valuenow", String(Math.round(share * 100)));
    if (total > 0) showStatus("Downloading " + megabytes(loaded) + " of " + megabytes(total) + " MB");
  }

  function download(name) {
    progress.loaded[name] = 0;
    progress.total[name] = build.files[name] || 0;
    // Revalidated every time: a host's cache must never pair this build's script with another
    // build's WebAssembly. Under the service worker the reply comes from its cache at once.
    return fetch(name, { cache: "no-cache" }).then(function (response) {
      if (!response.ok) throw new Error(name + ": the server answered " + response.status);
      if (!progress.total[name] && !response.headers.get("Content-Encoding")) {
        progress.total[name] = Number(response.headers.get("Content-Length")) || 0;
      }
      if (!response.body) {
        return response.arrayBuffer().then(function (bytes) {
          progress.loaded[name] = bytes.byteLength;
          showProgress();
          return bytes;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var size = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return joined(chunks, size);
          chunks.push(part.value);
          size += part.value.byteLength;
          progress.loaded[name] = size;
          showProgress();
          return next();
        });
      }
      return next();
    });
  }

  function joined(chunks, size) {
    var all = new Uint8Array(size);
    var at = 0;
    chunks.forEach(function (chunk) {
      all.set(chunk, at);
      at += chunk.byteLength;
    });
    return all.buffer;
  }

  function registerOfflineCopy() {
    if (!("serviceWorker" in navigator) || !build.id) return;
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("The game cannot be kept for offline play: " + error);
    });
  }

  // Milliseconds from the navigation: the files downloaded, the game's first frame (bench/web).
  var times = { downloaded: 0, firstFrame: 0 };
  window.plovarnTimes = times;

  var Module = {
    canvas: canvas,
    arguments: commandLine(),
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.error(text);
    },
    onAbort: function (what) {
      showFailure("The game stopped: " + what + ". Reload the page to start again.");
    },
    onFirstFrame: function () {
      times.firstFrame = performance.now();
      loading.classList.add("done");
      canvas.focus();
      registerOfflineCopy();
    },
  };
  window.Module = Module;

  // Taps and drags belong to the game: no menu on a long press, no scrolling or zooming.
  document.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  document.addEventListener("touchmove", function (event) { event.preventDefault(); }, { passive: false });

  window.addEventListener("error", function (event) {
    if (!started) showFailure("The game could not start: " + event.message);
  });

  Promise.all([download("plovarn.js"), download("plovarn.wasm"), download("plovarn.data")])
    .then(function (files) {
      times.downloaded = performance.now();
      showStatus("Starting\u2026");
      Module.wasmBinary = files[1];
      Module.getPreloadedPackage = function () {
        var data = files[2];
        files[2] = null;
        return data;
      };
      var script = document.createElement("script");
      var url = URL.createObjectURL(new Blob([files[0]], { type: "text/javascript" }));
      script.onload = function () {
        started = true;
        URL.revokeObjectURL(url);
      };
      script.src = url;
      document.body.appendChild(script);
    })
    .catch(function (error) {
      var offline = navigator.onLine === false;
      showFailure(
        (offline ? "No connection, and this game has not been kept on this device yet. "
                 : "The game could not be downloaded (" + error.message + "). ") +
        "Reload the page to try again.");
    });
})();
