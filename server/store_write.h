#pragma once

#include <functional>

#include "server/group_committer.h"
#include "server/score_store.h"

// An engine's write as the group committer runs it: `body` runs inside the writer's transaction
// (on writer `index`) and says what it found (`replayed` for a spent nonce, `refused` for what the
// rules do not allow); `done` hears that once the batch holding it is durable, or `failed` when
// the batch could not be committed.
void submit_write(group_committer& committer, std::function<score_store::outcome(int index)> body,
                  score_store::done_fn done);
