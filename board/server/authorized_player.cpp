/*
 * Turns a request's bearer key into its player, or writes the refusal into the response and
 * returns nothing, so a caller must stop there. Keys are looked up by their SHA-256 hash.
 */
#include "intake.h"
#include "json_reply.h"
#include "player_key.h"
#include "routes.h"

std::optional<Player> AuthorizedPlayer(BoardStore &store, BoardContext &context,
                                       const HttpRequest &request, HttpResponse &response) {
    std::string key;
    std::optional<Player> player;
    if (BearerKey(request.get_header_value("Authorization"), key)) {
        player = store.players.PlayerByKeyHash(Sha256Hex(key));
    }
    if (!player) {
        ReplyError(response, 401, "this needs 'Authorization: Bearer <key>' with a player's key");
        return std::nullopt;
    }
    if (player->restriction) {
        ReplyError(response, 403,
                   "'" + player->name + "' is restricted on this board: " + *player->restriction);
        return std::nullopt;
    }
    // After the restriction check, so a restricted player's requests take nothing from the limit.
    if (const int wait = context.playerLimit.Take(player->name)) {
        ReplyTooMany(response, wait, "too many requests from '" + player->name + "'");
        return std::nullopt;
    }
    // Last, so that refused requests cause no write.
    if (player->deviceUseStale) {
        store.players.TouchDevice(player->deviceId);
    }
    return player;
}
