/*
 * Answers a health check by pinging the store first, then asking how many verifiers run.
 */
#include "json_reply.h"
#include "routes.h"

void AddHealthRoutes(HttpRouter &server, BoardContext &context) {
    server.Get("/api/v1/health", Guarded([&context](const auto &, auto &response) {
                   ThreadStore(context).Ping();
                   // Where verifiersRunning is not set, there is no count to check and the answer
                   // is 200.
                   if (context.verifiersRunning && context.verifiersRunning() == 0) {
                       ReplyError(response, 503, "no verifier is running; runs wait unverified");
                       return;
                   }
                   ReplyJson(response, 200, {{"status", "ok"}});
               }));
}
