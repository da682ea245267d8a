// SPDX-License-Identifier: MIT
// The saved data's folder in the browser: SDL's per-user folder (/libsdl/...) lives in the
// browser's IndexedDB (emscripten's IDBFS), read back before the program starts. Each commit of
// the store asks for the folder to be written back (Module.plovarnPersist); a write asked for
// while one runs is done again after it, so the last commit always reaches IndexedDB.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/libsdl");
  FS.mount(IDBFS, {}, "/libsdl");
  addRunDependency("plovarn-saved-data");
  FS.syncfs(true, function (error) {
    if (error) console.error("KS Error: saved data could not be read from the browser: " + error);
    removeRunDependency("plovarn-saved-data");
  });
});
Module.plovarnPersist = (function () {
  let running = false;
  let again = false;
  const write = function () {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.error("KS Error: saved data could not be written to the browser: " + error);
      if (again) write();
    });
  };
  // Called from a commit still in progress: the copy starts once the frame has returned to the
  // page, when the commit and its journal's removal are complete.
  let queued = false;
  return function () {
    if (queued) return;
    queued = true;
    setTimeout(function () {
      queued = false;
      if (running) again = true;
      else write();
    }, 0);
  };
})();
