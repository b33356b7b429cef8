#include "server/store_write.h"

#include <memory>

void submit_write(group_committer& committer, std::function<score_store::outcome(int index)> body,
                  score_store::done_fn done) {
  using outcome = score_store::outcome;
  using result = group_committer::result;
  // What the write found, kept with it until the batch is committed.
  auto found = std::make_shared<outcome>(outcome::failed);
  committer.submit(
      [body = std::move(body), found](int index) {
        *found = body(index);
        return *found == outcome::done     ? result::done
               : *found == outcome::failed ? result::failed
                                           : result::refused;
      },
      [found, done = std::move(done)](result r) {
        done(r == result::failed ? outcome::failed : *found);
      });
}
