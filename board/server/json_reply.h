// Answers in JSON, and the guard every handler runs in: a database that fails
// answers 503, never a dropped connection.
#pragma once

#include "http_router.h"
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

void ReplyJson(HttpResponse &response, int status, const nlohmann::json &body);
// {"error": reason} and, where a frame is at fault, "frame".
void ReplyError(HttpResponse &response, int status, const std::string &reason,
                std::optional<int64_t> frame = std::nullopt);
// 429 with Retry-After.
void ReplyTooMany(HttpResponse &response, int retryAfterSeconds, const std::string &reason);

// The handler, with database failures answered 503 and other faults 500.
HttpHandler Guarded(std::function<void(const HttpRequest &, HttpResponse &)> handler);

// "2026-12-14T10:30:15Z"
std::string IsoTime(int64_t secondsSince1970);
