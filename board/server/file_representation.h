// One file of a folder answered as a browser asks for it: the Brotli or gzip
// copy written beside it (FILE.br, FILE.gz, no older than FILE) when the
// request accepts that encoding, each representation with an ETag of its own, and 304 for a
// representation the client already holds.
#pragma once

#include "http_message.h"

#include <string>

// True when an Accept-Encoding header's value takes `coding` ("br", "gzip"):
// named with a quality above 0, or not named while "*" is.
bool AcceptsEncoding(const std::string &acceptEncoding, const std::string &coding);

// True when `ifNoneMatch` ("*", or a list of entity tags, weak or strong)
// names `etag`.
bool NoneMatchHolds(const std::string &ifNoneMatch, const std::string &etag);

// Answers a GET or HEAD of `file`, a regular file, with `contentType`.
void AnswerWithFile(const HttpRequest &request, const std::string &file,
                    const std::string &contentType, HttpResponse &response);
