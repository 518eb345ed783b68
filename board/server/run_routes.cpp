/*
 * Takes in runs over HTTP, reports on them and hands back their replays. A submitted body goes
 * from the check of the player's key to decoding and then to the store, whose answer settles
 * duplicates and limits; the code here turns that answer into a status and JSON. A new run is
 * answered before it is played, so the client learns the verdict by asking for the run or by
 * sending the same bytes again. Each handler makes its own store from the shared context.
 */
#include "address_key.h"
#include "board_clock.h"
#include "daily_day.h"
#include "intake.h"
#include "json_reply.h"
#include "play_copies.h"
#include "player_key.h"
#include "routes.h"
#include "run_identity.h"

#include <string>

namespace {

// The run id of the path, which the route keeps to 18 digits.
int64_t RunId(const HttpRequest &request) {
    // Eighteen digits reach 999999999999999999 at most, which fits in int64_t, so the conversion
    // cannot overflow.
    return std::stoll(request.matches[1].str());
}

// What GET /api/v1/runs/N shows of a run: a run from the seed of a daily
// run still being played hides it.
nlohmann::json RunJson(const StoredRun &run, BoardStore &store) {
    // These keys are present in every answer, null until there is a value; `hidden`, `restricted`,
    // `daily_rank`, `error` and `frame` appear only when they apply.
    nlohmann::json json = {
        {"id", run.id},         {"name", run.name},  {"seed", run.seed},
        {"status", run.status}, {"live", run.live},  {"score", nullptr},
        {"outcome", nullptr},   {"frames", nullptr}, {"date", IsoTime(run.submittedAt)},
        {"daily", nullptr},     {"rank", nullptr}};
    if (store.daily.IsSeedOfDayInPlay(run.seed, BoardNow(store.Db()))) {
        json["seed"] = nullptr;
    }
    // Off every table, and why.
    if (run.hidden) {
        json["hidden"] = *run.hidden;
    }
    if (run.restricted) {
        json["restricted"] = *run.restricted;
    }
    if (run.daily) {
        json["daily"] = *run.daily;
        if (const std::optional<int64_t> rank = store.daily.DailyRank(run)) {
            json["daily_rank"] = *rank;
        }
    }
    if (const std::optional<int64_t> rank = store.tables.BoardRank(run)) {
        json["rank"] = *rank;
    }
    // A pending run keeps its nulls. A refused one gets numbers too, 0 where the store has none,
    // so `status` must be read before `score`.
    if (run.status != "pending") {
        json["score"] = run.score.value_or(0);
        json["outcome"] = run.outcome.value_or("");
        json["frames"] = run.frames.value_or(0);
    }
    if (run.status == "refused") {
        json["error"] = run.error.value_or("");
        if (run.errorFrame) {
            json["frame"] = *run.errorFrame;
        }
    }
    return json;
}

// The holder's id goes along with the message, so that a client can look that run up without
// parsing text.
void ReplyCopy(HttpResponse &response, int64_t holder) {
    ReplyJson(response, 409, {{"error", CopyRefusal(holder)}, {"run", holder}});
}

// Answers for a run that is already stored by how far it has come: 201 once verified, 202 while it
// waits, 422 with the whole run when refused, or 409 when the refusal was for a copy.
void ReplyStoredRun(HttpResponse &response, BoardStore &store, int64_t id) {
    const std::optional<StoredRun> run = store.runs.Run(id);
    if (!run) {
        ReplyError(response, 404, "no run " + std::to_string(id));
        return;
    }
    if (run->status == "refused") {
        // Found to be a copy when it was played: answered as one sent again.
        if (const std::optional<int64_t> holder = CopiedRun(store.Db(), id)) {
            ReplyCopy(response, *holder);
            return;
        }
        ReplyJson(response, 422, RunJson(*run, store));
        return;
    }
    ReplyJson(response, run->status == "verified" ? 201 : 202,
              {{"id", id}, {"status", run->status}});
}

void SubmitRun(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const std::optional<Player> player = AuthorizedPlayer(store, context, request, response);
    // AuthorizedPlayer has already written the refusal into the response.
    if (!player) {
        return;
    }
    Replay replay;
    std::string error;
    if (!AcceptReplay(request.body, replay, error)) {
        ReplyError(response, 400, "the replay is refused: " + error);
        return;
    }
    const std::string address = AddressKey(request.remote_addr);
    // The digest covers the body exactly as sent, the identity only what the decoded replay plays.
    // The same file sent twice matches by digest; a file with an edited header has a new digest
    // but the old identity, and is a copy if another player holds that run.
    const auto submission = store.runs.SubmitRun(
        player->id, request.body, Sha256Hex(request.body), RunIdentity(replay), replay.seed,
        context.pendingCap, context.playerStorageBytes, {address, context.addressBytesADay},
        static_cast<int64_t>(replay.pads.size()));
    switch (submission.kind) {
    case RunStore::Submission::Kind::Added: {
        // Only a newly added run wakes the verifiers: the other answers put nothing in the queue.
        context.wakeVerifiers();
        nlohmann::json answer = {{"id", submission.id}, {"status", "pending"}};
        if (submission.daily) {
            answer["daily"] = *submission.daily;
        }
        ReplyJson(response, 202, answer);
        break;
    }
    case RunStore::Submission::Kind::Copy:
        ReplyCopy(response, submission.id);
        break;
    // The same bytes were stored before, by this player or in a refused run of anyone's, so
    // repeating a request whose answer was lost is harmless and tells the run's present state.
    case RunStore::Submission::Kind::AlreadyStored:
        ReplyStoredRun(response, store, submission.id);
        break;
    case RunStore::Submission::Kind::TooManyPending:
        ReplyTooMany(response, 5,
                     "'" + player->name + "' has " + std::to_string(context.pendingCap) +
                         " runs waiting for verification; send more once they are done");
        break;
    case RunStore::Submission::Kind::TooManyAddressBytes: {
        const int64_t now = BoardNow(store.Db());
        // Bytes are counted by whole days, so the wait lasts until the next day starts: 80000
        // seconds into a day of 86400, it is 6400.
        ReplyTooMany(response, static_cast<int>(DayStart(now) + SecondsADay - now),
                     "runs of " + std::to_string(context.addressBytesADay) +
                         " bytes were sent from " + address + " today, the most one address may");
        break;
    }
    // This total is not counted by the day, so unlike the two limits above it is answered without
    // a time to wait.
    case RunStore::Submission::Kind::TooManyBytes:
        ReplyError(response, 403,
                   "'" + player->name + "' would keep more than " +
                       std::to_string(context.playerStorageBytes) +
                       " bytes of replays on this board, the most one player may");
        break;
    }
}

void ShowRun(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const std::optional<StoredRun> run = store.runs.Run(RunId(request));
    if (!run) {
        ReplyError(response, 404, "no run " + request.matches[1].str());
        return;
    }
    ReplyJson(response, 200, RunJson(*run, store));
}

// A removed replay still has its run's row, which is how 410 is told apart from the 404 of an
// unknown id.
void SendReplay(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const auto replay = store.runs.RunReplay(RunId(request));
    if (!replay) {
        ReplyError(response, 404, "no run " + request.matches[1].str());
        return;
    }
    if (replay->removed) {
        ReplyError(response, 410,
                   "run " + request.matches[1].str() +
                       " was refused; its replay is kept no longer (the run and its reason are)");
        return;
    }
    // RunReplay gives only the bytes and whether they were removed, so the run is read again for
    // its seed. The replay carries that seed, and sending it would reveal what RunJson hides.
    const std::optional<StoredRun> run = store.runs.Run(RunId(request));
    if (run && store.daily.IsSeedOfDayInPlay(run->seed, BoardNow(store.Db()))) {
        ReplyError(response, 403,
                   "this run is from the seed of a daily run still being played: it can be "
                   "watched once the day and its grace of " +
                       std::to_string(DailyGraceSeconds / 60) + " minutes are over");
        return;
    }
    response.set_content(replay->bytes, "text/plain; charset=us-ascii");
}

} // namespace

// The handlers keep a reference to `context`, which must therefore outlive the server's use of
// these routes.
void AddRunRoutes(HttpRouter &server, BoardContext &context) {
    server.Post("/api/v1/runs", Guarded([&context](const auto &request, auto &response) {
                    SubmitRun(context, request, response);
                }));
    server.Get(R"(/api/v1/runs/(\d{1,18}))",
               Guarded([&context](const auto &request, auto &response) {
                   ShowRun(context, request, response);
               }));
    server.Get(R"(/api/v1/runs/(\d{1,18})/replay)",
               Guarded([&context](const auto &request, auto &response) {
                   SendReplay(context, request, response);
               }));
}
