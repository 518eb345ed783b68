// One name on several devices: who a key is (GET /api/v1/me), its devices
// taken away one by one, link codes that bring the name to another device,
// and the recovery code that brings it back when every device is lost.
#include "address_key.h"
#include "device_codes.h"
#include "device_intake.h"
#include "json_reply.h"
#include "player_key.h"
#include "routes.h"

namespace {

// The reply to a new link code gives this figure in minutes; the store is given it in seconds, 10
// * 60 = 600.
constexpr int LinkCodeMinutes = 10;

// The `this` flag is true for the one device whose id equals player.deviceId, the device the
// request's key belongs to, so a client can tell its own entry in the list.
nlohmann::json DevicesOf(BoardStore &store, const Player &player) {
    nlohmann::json devices = nlohmann::json::array();
    for (const Device &device : store.players.Devices(player.id)) {
        devices.push_back({{"id", device.id},
                           {"label", device.label},
                           {"added", IsoTime(device.addedAt)},
                           {"last_used", IsoTime(device.usedAt)},
                           {"this", device.id == player.deviceId}});
    }
    return devices;
}

// When the name's recovery code was made, or null when it has none.
nlohmann::json RecoveryJson(std::optional<int64_t> made) {
    // A name without a code gives a JSON null, so the `recovery` field is present either way and a
    // client tests its value, not its presence.
    return made ? nlohmann::json({{"made", IsoTime(*made)}}) : nlohmann::json(nullptr);
}

void ShowMe(BoardStore &store, const Player &player, HttpResponse &response) {
    ReplyJson(response, 200,
              {{"name", player.name},
               {"device", player.deviceId},
               {"devices", DevicesOf(store, player)},
               {"recovery", RecoveryJson(store.players.RecoveryMadeAt(player.id))}});
}

// The route's pattern lets through one to 18 digits, so std::stoll neither throws nor overflows:
// eighteen nines are below the 64-bit limit of about 9.2e18. The player's id goes to the store
// along with the device's, and a name's last device is answered with 409, not removed.
void RemoveDevice(BoardStore &store, const Player &player, const std::string &id,
                  HttpResponse &response) {
    switch (store.players.RemoveDevice(player.id, std::stoll(id))) {
    case PlayerStore::DeviceRemoval::Removed:
        // The id is sent back as a number, so a path ending in 007 answers with device 7; the
        // not-found message shows the digits as they came.
        ReplyJson(response, 200,
                  {{"device", std::stoll(id)},
                   {"removed", true},
                   {"recovery", RecoveryJson(store.players.RecoveryMadeAt(player.id))}});
        break;
    case PlayerStore::DeviceRemoval::NotFound:
        ReplyError(response, 404, "'" + player.name + "' has no device " + id);
        break;
    case PlayerStore::DeviceRemoval::LastOne:
        ReplyError(response, 409,
                   "this is the last device of '" + player.name +
                       "': it goes only with the name (DELETE /api/v1/players/NAME)");
        break;
    }
}

// The code itself leaves in this reply alone. The store is handed the hash of its bare letters,
// and UseLinkCode hashes the letters it parsed from the request, so both sides must reduce a code
// to the same form or no link would match.
void AddLinkCode(BoardStore &store, const Player &player, HttpResponse &response) {
    const std::string code = NewLinkCode();
    if (code.empty()) {
        ReplyError(response, 500, "the board could not draw a code");
        return;
    }
    // The store returns the expiry it set, and the reply passes that on instead of working it out
    // again here.
    const int64_t expires = store.players.AddLinkCode(
        player.id, Sha256Hex(CodeLetters(code, LinkCodeLetters)), LinkCodeMinutes * 60);
    ReplyJson(response, 201,
              {{"code", code}, {"expires", IsoTime(expires)}, {"minutes", LinkCodeMinutes}});
}

// The store gets the hash of the code, so ShowMe can later tell when it was made but not what it
// is. A failed draw returns before SetRecoveryCode, which leaves the name's recovery as it was.
void NewRecovery(BoardStore &store, const Player &player, HttpResponse &response) {
    const std::string code = NewRecoveryCode();
    if (code.empty()) {
        ReplyError(response, 500, "the board could not draw a code");
        return;
    }
    store.players.SetRecoveryCode(player.id, Sha256Hex(CodeLetters(code, RecoveryCodeLetters)));
    ReplyJson(response, 201, {{"name", player.name}, {"recovery", code}});
}

// The answer to a link or a recovery; `recovery` the new recovery code.
void ReplyLinking(const PlayerStore::Linking &linking, const std::string &key,
                  const std::string &recovery, const std::string &miss, HttpResponse &response) {
    using Kind = PlayerStore::Linking::Kind;
    // The key and the recovery code go out in the Linked case alone; in the others, the ones made
    // for this request are dropped with it. `miss` is the caller's own wording for a code that was
    // not found, since a link and a recovery ask for different things.
    switch (linking.kind) {
    case Kind::Linked: {
        nlohmann::json body = {
            {"name", linking.player.name}, {"key", key}, {"device", linking.deviceId}};
        // UseLinkCode passes an empty string, so its reply has no `recovery` field; Recover passes
        // the new code.
        if (!recovery.empty()) {
            body["recovery"] = recovery;
        }
        ReplyJson(response, 201, body);
        break;
    }
    case Kind::NoSuchCode:
        ReplyError(response, 404, miss);
        break;
    case Kind::KeyTaken:
        ReplyError(response, 409, "this key already holds a name: a new device makes a new key");
        break;
    case Kind::TooManyDevices:
        ReplyError(response, 409,
                   "'" + linking.player.name + "' is on " + std::to_string(DevicesAName) +
                       " devices, the most: take one away first (DELETE /api/v1/me/devices/ID)");
        break;
    case Kind::TooManyMisses:
        ReplyTooMany(response, static_cast<int>(linking.retryAfter),
                     "too many wrong codes from this address; wait before the next");
        break;
    }
}

// The key the request brought, or one the board makes; empty if it cannot.
std::string KeyFor(const DeviceRequest &device) {
    return device.key.empty() ? NewPlayerKey() : device.key;
}

// No player's key is asked for: the code is the proof. The body is parsed and the key settled
// before the store is called, so a malformed request or a failed draw uses up no code. The store
// gets the key's hash, and the reply carries the key itself.
void UseLinkCode(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    DeviceRequest device;
    std::string error;
    if (!ParseLinkRequest(request.body, device, error)) {
        ReplyError(response, 400, error);
        return;
    }
    const std::string key = KeyFor(device);
    if (key.empty()) {
        ReplyError(response, 500, "the board could not make a key");
        return;
    }
    BoardStore store = ThreadStore(context);
    // The address key goes along because wrong codes are held against the caller's address. The
    // miss text is built on every call, linked or not: ABCDEFGH is shown as ABCD-EFGH. substr(4)
    // throws on fewer than four letters, so ParseLinkRequest has to hand over at least that many.
    ReplyLinking(store.players.UseLinkCode(Sha256Hex(device.code), Sha256Hex(key), device.label,
                                           AddressKey(request.remote_addr)),
                 key, "",
                 "no link code is " + device.code.substr(0, 4) + "-" + device.code.substr(4) +
                     " (or it ran out, or was used)",
                 response);
}

void Recover(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    DeviceRequest device;
    std::string error;
    if (!ParseRecoverRequest(request.body, device, error)) {
        ReplyError(response, 400, error);
        return;
    }
    const std::string key = KeyFor(device);
    // The replacement is drawn before the old code is used, because one store call takes the
    // hashes of both. Drawn afterwards, a failure could come when the old code was already spent.
    const std::string recovery = NewRecoveryCode();
    if (key.empty() || recovery.empty()) {
        ReplyError(response, 500, "the board could not make a key");
        return;
    }
    BoardStore store = ThreadStore(context);
    ReplyLinking(store.players.Recover(device.name, Sha256Hex(device.code),
                                       Sha256Hex(CodeLetters(recovery, RecoveryCodeLetters)),
                                       Sha256Hex(key), device.label,
                                       AddressKey(request.remote_addr)),
                 key, recovery, "no such name and recovery code on this board", response);
}

// A handler of a request with a player's key.
HttpHandler
WithPlayer(BoardContext &context,
           std::function<void(BoardStore &, const Player &, const HttpRequest &, HttpResponse &)>
               handler) {
    // The handler is moved into the closure and lives as long as the route; the context is held by
    // reference and must outlive the router. When AuthorizedPlayer yields no player the handler is
    // not run, and the response stays as that call left it.
    return Guarded([&context, handler = std::move(handler)](const auto &request, auto &response) {
        BoardStore store = ThreadStore(context);
        if (const auto player = AuthorizedPlayer(store, context, request, response)) {
            handler(store, *player, request, response);
        }
    });
}

} // namespace

// The routes under /me go through WithPlayer and need a player's key. Links and recover use
// Guarded alone, since a device about to join a name has no key on the board yet.
void AddMeRoutes(HttpRouter &server, BoardContext &context) {
    server.Get("/api/v1/me",
               WithPlayer(context, [](auto &store, const auto &player, const auto &,
                                      auto &response) { ShowMe(store, player, response); }));
    // matches[1] holds the id's digits; widening {1,18} would let in numbers that RemoveDevice
    // cannot parse.
    server.Delete("/api/v1/me/devices/([0-9]{1,18})",
                  WithPlayer(context, [](auto &store, const auto &player, const auto &request,
                                         auto &response) {
                      RemoveDevice(store, player, request.matches[1].str(), response);
                  }));
    server.Post("/api/v1/me/links",
                WithPlayer(context, [](auto &store, const auto &player, const auto &,
                                       auto &response) { AddLinkCode(store, player, response); }));
    server.Post("/api/v1/me/recovery",
                WithPlayer(context, [](auto &store, const auto &player, const auto &,
                                       auto &response) { NewRecovery(store, player, response); }));
    server.Post("/api/v1/links", Guarded([&context](const auto &request, auto &response) {
                    UseLinkCode(context, request, response);
                }));
    server.Post("/api/v1/recover", Guarded([&context](const auto &request, auto &response) {
                    Recover(context, request, response);
                }));
}
