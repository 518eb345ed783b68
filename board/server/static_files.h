// The board's pages and the browser build: files of folders served under a
// path prefix each, with the content type of their name.
#pragma once

#include "http_router.h"

#include <string>
#include <vector>

struct MountedFolder {
    // Ends in '/': "/play/", "/".
    std::string prefix;
    std::string folder;
};

// GET of a file under the longest prefix that holds the path (its Brotli or
// gzip copy when there is one and the client takes it: AnswerWithFile); a
// folder's index.html for a path ending in '/', and a folder named without
// its '/' moved there. 404 for anything else, ".." included.
HttpHandler ServeFolders(std::vector<MountedFolder> mounts);

bool IsFolder(const std::string &path);

// By the file's name: "application/wasm", "application/manifest+json"...
std::string ContentTypeOf(const std::string &fileName);
