// SPDX-License-Identifier: MIT
// The commit hook runs as a commit is about to finish; the page's write-back starts on the
// browser's event loop after the frame, when the commit is complete, so the copy always holds it.
#include <emscripten.h>
#include <sqlite3.h>

#include "engine/store/StorePersist.h"

// clang-format off
EM_JS(void, plovarn_persist_saved_data, (), {
    if (typeof Module.plovarnPersist === "function") Module.plovarnPersist();
});
// clang-format on

namespace engine::storefile {
namespace {

int OnCommit(void*) {
    plovarn_persist_saved_data();
    return 0;  // the commit goes ahead
}

}  // namespace

void WatchCommits(sqlite3* db) { sqlite3_commit_hook(db, &OnCommit, nullptr); }

}  // namespace engine::storefile
