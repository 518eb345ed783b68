/*
 * Answers a POST for a seed: authorizes the player, draws random bytes, records them as issued,
 * and replies with the seed and its expiry.
 */
#include "json_reply.h"
#include "player_key.h"
#include "routes.h"

namespace {

constexpr int SeedLifetimeSeconds = 24 * 60 * 60;

void IssueSeed(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const std::optional<Player> player = AuthorizedPlayer(store, context, request, response);
    // Nothing is written here, so the refusal must come from AuthorizedPlayer, which holds the
    // response.
    if (!player) {
        return;
    }
    // A draw that meets a seed the player already holds draws again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        uint32_t seed = 0;
        int64_t expires = 0;
        if (!RandomBytes(&seed, sizeof seed)) {
            break;
        }
        if (store.runs.IssueSeed(player->id, seed, expires, SeedLifetimeSeconds)) {
            ReplyJson(response, 201, {{"seed", seed}, {"expires", IsoTime(expires)}});
            return;
        }
    }
    // Reached when random bytes fail, at once, or after four draws the player already held.
    ReplyError(response, 500, "the board could not draw a seed");
}

} // namespace

void AddSeedRoutes(HttpRouter &server, BoardContext &context) {
    server.Post("/api/v1/seeds", Guarded([&context](const auto &request, auto &response) {
                    IssueSeed(context, request, response);
                }));
}
