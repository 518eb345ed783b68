// HTTP to a board through libcurl: TLS verified, the proxy variables
// honoured (libcurl's own defaults), short timeouts, answers of bounded size.
#pragma once

#include <atomic>
#include <string>

struct BoardAnswer {
    // The HTTP status; 0 when no answer came (then `failure` says why).
    long status = 0;
    std::string body;
    std::string failure;
    // The seconds the board asks the client to wait (Retry-After), or 0.
    long retryAfter = 0;
};

// Initialises libcurl, once, from the program's main thread before any
// thread uses it; nothing touches the network before a board is chosen.
void StartTransport();

// POSTs `body` (of the content type given) to `url`, with "Authorization: Bearer KEY" unless `key`
// is empty. While `abandon` turns true the transfer is dropped. Its answer is read up to
// `longestAnswer` bytes; a longer one is a failure.
BoardAnswer PostToBoard(const std::string &url, const std::string &body, const char *contentType,
                        const std::string &key, const std::atomic<bool> &abandon,
                        size_t longestAnswer = 16384);

// GETs `url`: the file, up to `longestAnswer` bytes.
BoardAnswer GetFromBoard(const std::string &url, size_t longestAnswer);
