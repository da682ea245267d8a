// SPDX-License-Identifier: MIT
// Where the store's file must be carried somewhere else after each commit to last. On the
// desktop the file on disk is the saved data and nothing more is needed (StorePersistNone.cpp);
// in the browser the file lives in memory and each commit asks the page to write the data
// folder back to IndexedDB (StorePersistBrowser.cpp, with browser-persist.js).
#pragma once

struct sqlite3;

namespace engine::storefile {

// Called for every connection the store opens.
void WatchCommits(sqlite3* db);

}  // namespace engine::storefile
