// SPDX-License-Identifier: MIT
#include "engine/store/StorePersist.h"

namespace engine::storefile {

void WatchCommits(sqlite3*) {}

}  // namespace engine::storefile
