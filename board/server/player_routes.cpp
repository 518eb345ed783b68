/*
 * Lets a player claim a name over HTTP and take it off the board again. A claim is parsed, given a
 * key when it brings none, and handed to the store, whose verdict picks the status of the answer.
 * A removal goes through only when the key sent belongs to the player who holds the name. The
 * store is given hashes of keys and recovery codes, while the plain ones go back in the reply.
 */
#include "address_key.h"
#include "device_codes.h"
#include "device_intake.h"
#include "intake.h"
#include "json_reply.h"
#include "player_key.h"
#include "routes.h"

namespace {

void ClaimName(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    NameClaimRequest claim;
    std::string error, label;
    if (!ParseNameClaim(request.body, claim, error) ||
        !ParseDeviceLabel(request.body, "first device", label, error)) {
        ReplyError(response, 400, error);
        return;
    }
    // A key sent with the claim is used as it is, so a client that repeats its request is known by
    // the same hash. Without one, each request makes a new key.
    const std::string key = claim.key.empty() ? NewPlayerKey() : claim.key;
    // Shown once, with the name: the way back to it when every device is lost.
    const std::string recovery = NewRecoveryCode();
    // Checked before anything is hashed or stored: an empty string has a hash too, and every
    // failed key would share it.
    if (key.empty() || recovery.empty()) {
        ReplyError(response, 500, "the board could not make a key");
        return;
    }
    BoardStore store = ThreadStore(context);
    std::string holder;
    const std::string address = AddressKey(request.remote_addr);
    int64_t retryAfter = 0;
    // The recovery hash covers what CodeLetters makes of the code, not the text shown to the
    // player, so a code typed in later has to go through the same step before its hash is
    // compared.
    switch (store.players.ClaimName(claim.name, Sha256Hex(key), address, context.namesPerAddress,
                                    &retryAfter, &holder, label,
                                    Sha256Hex(CodeLetters(recovery, RecoveryCodeLetters)))) {
    case PlayerStore::NameClaim::Claimed:
        ReplyJson(response, 201, {{"name", claim.name}, {"key", key}, {"recovery", recovery}});
        break;
    // Answers 200 instead of 201 and leaves out the recovery code made for this request. The name
    // is given as the store holds it, when it says so, and otherwise as claimed.
    case PlayerStore::NameClaim::AlreadyYours: {
        nlohmann::json answer = {{"name", holder.empty() ? claim.name : holder}, {"key", key}};
        // The holder learns that the name is restricted, and why.
        if (const auto player = store.players.PlayerByKeyHash(Sha256Hex(key));
            player && player->restriction) {
            answer["restricted"] = *player->restriction;
        }
        ReplyJson(response, 200, answer);
        break;
    }
    // The holder's spelling is added only where it differs: a claim of 'ann' against a held 'Ann'
    // reads "the name 'ann' is taken, as 'Ann'".
    case PlayerStore::NameClaim::Taken:
        ReplyError(response, 409,
                   "the name '" + claim.name + "' is taken" +
                       (holder.empty() || holder == claim.name ? "" : ", as '" + holder + "'") +
                       "; if it is yours, bring it to this device with a link code from a "
                       "device that holds it, or with its recovery code");
        break;
    case PlayerStore::NameClaim::TooManyFromAddress:
        ReplyTooMany(response, static_cast<int>(retryAfter),
                     std::to_string(context.namesPerAddress) + " names were claimed from " +
                         address + " today, the most one address may");
        break;
    }
}

void RemoveName(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    const std::string name = request.matches[1];
    BoardStore store = ThreadStore(context);
    const std::optional<Player> holder = store.players.PlayerByName(name);
    if (!holder) {
        ReplyError(response, 404, "no player is called '" + name + "'");
        return;
    }
    std::string key;
    std::optional<Player> asking;
    if (BearerKey(request.get_header_value("Authorization"), key)) {
        asking = store.players.PlayerByKeyHash(Sha256Hex(key));
    }
    // No bearer key, a key of no player and the key of another player all end in the same 401. Ids
    // are compared and not names, so the spelling in the path does not matter here.
    if (!asking || asking->id != holder->id) {
        ReplyError(response, 401, "only the key of '" + name + "' can take it off the board");
        return;
    }
    store.players.RemovePlayer(holder->id);
    ReplyJson(response, 200, {{"name", name}, {"removed", true}});
}

} // namespace

// Both handlers keep a reference to the context, which must therefore live as long as the router
// serves requests.
void AddPlayerRoutes(HttpRouter &server, BoardContext &context) {
    server.Post("/api/v1/players", Guarded([&context](const auto &request, auto &response) {
                    ClaimName(context, request, response);
                }));
    server.Delete("/api/v1/players/([^/]+)",
                  Guarded([&context](const auto &request, auto &response) {
                      RemoveName(context, request, response);
                  }));
}
