#include "intake.h"
#include "json_reply.h"
#include "player_key.h"
#include "routes.h"

#include <string>

namespace {

// The run id of the path, which the route keeps to 18 digits.
int64_t RunId(const HttpRequest &request) {
    return std::stoll(request.matches[1].str());
}

nlohmann::json RunJson(const StoredRun &run) {
    nlohmann::json json = {
        {"id", run.id},         {"name", run.name},  {"seed", run.seed},
        {"status", run.status}, {"live", run.live},  {"score", nullptr},
        {"outcome", nullptr},   {"frames", nullptr}, {"date", IsoTime(run.submittedAt)}};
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

void ReplyStoredRun(HttpResponse &response, BoardStore &store, int64_t id) {
    const std::optional<StoredRun> run = store.Run(id);
    if (!run) {
        ReplyError(response, 404, "no run " + std::to_string(id));
        return;
    }
    if (run->status == "refused") {
        ReplyJson(response, 422, RunJson(*run));
        return;
    }
    ReplyJson(response, run->status == "verified" ? 201 : 202,
              {{"id", id}, {"status", run->status}});
}

void SubmitRun(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const std::optional<Player> player = AuthorizedPlayer(store, context, request, response);
    if (!player) {
        return;
    }
    Replay replay;
    std::string error;
    if (!AcceptReplay(request.body, replay, error)) {
        ReplyError(response, 400, "the replay is refused: " + error);
        return;
    }
    const auto submission = store.SubmitRun(player->id, request.body, Sha256Hex(request.body),
                                            replay.seed, context.pendingCap);
    switch (submission.kind) {
    case BoardStore::Submission::Kind::Added:
        context.wakeVerifiers();
        ReplyJson(response, 202, {{"id", submission.id}, {"status", "pending"}});
        break;
    case BoardStore::Submission::Kind::AlreadyStored:
        ReplyStoredRun(response, store, submission.id);
        break;
    case BoardStore::Submission::Kind::TooManyPending:
        ReplyTooMany(response, 5,
                     "'" + player->name + "' has " + std::to_string(context.pendingCap) +
                         " runs waiting for verification; send more once they are done");
        break;
    }
}

void ShowRun(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const std::optional<StoredRun> run = store.Run(RunId(request));
    if (!run) {
        ReplyError(response, 404, "no run " + request.matches[1].str());
        return;
    }
    ReplyJson(response, 200, RunJson(*run));
}

void SendReplay(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const std::optional<std::string> replay = store.RunReplay(RunId(request));
    if (!replay) {
        ReplyError(response, 404, "no run " + request.matches[1].str());
        return;
    }
    response.set_content(*replay, "text/plain; charset=us-ascii");
}

} // namespace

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
