/*
 * Answers GET /metrics with the board's counts and its queue as one text page. The caller's
 * address is checked first; then the counts are taken, and the queue's two figures are read from
 * the database into the same MetricsNow before it is rendered.
 */
#include "metrics_route.h"

#include "json_reply.h"
#include "queue_sql.h"

#include <boost/asio/ip/address.hpp>

namespace {

// An address that does not parse counts as not loopback, so it is refused.
bool FromLoopback(const HttpRequest &request) {
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(request.remote_addr, error);
    return !error && address.is_loopback();
}

// The queue as the database has it now.
void MeasureQueue(BoardContext &context, MetricsNow &now) {
    Database &database = ThreadDatabase(context);
    const auto rows = database.Run(QueueDepthSql(database.Dialect()), {});
    // A NULL column becomes 0; with no row at all, the figures stay as parts.measure() left them.
    if (!rows.empty()) {
        now.pendingRuns = rows[0][0] ? std::stoll(*rows[0][0]) : 0;
        now.oldestPendingSeconds = rows[0][1] ? std::stoll(*rows[0][1]) : 0;
    }
}

} // namespace

void AddMetricsRoute(HttpRouter &router, const BoardServerParts &parts, bool fromAnywhere) {
    router.Get("/metrics", Guarded([parts, fromAnywhere](const auto &request, auto &response) {
                   if (!fromAnywhere && !FromLoopback(request)) {
                       ReplyError(response, 403, "the metrics are shown to this machine only");
                       return;
                   }
                   MetricsNow now = parts.measure();
                   MeasureQueue(parts.context, now);
                   response.set_content(parts.metrics.Render(now),
                                        "text/plain; version=0.0.4; charset=utf-8");
               }));
}
