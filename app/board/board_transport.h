// HTTP to a board through libcurl: TLS verified, the proxy variables
// honoured (libcurl's own defaults), short timeouts, answers of bounded size.
#pragma once

#include "board_answer.h"

#include <atomic>
#include <string>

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
