/*
 * Maps request paths onto files in mounted folders and answers with the file, a redirect or a 404.
 * ServeFolders builds the handler, which hands the request to ServeFile for the first mount whose
 * prefix starts the path. ServeFile checks the rest of the path, asks KindOf what is on disk and
 * lets AnswerWithFile send it. The handler owns its list of mounts and only reads it.
 */
#include "static_files.h"

#include "file_representation.h"
#include "json_reply.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// No step out of the folder, no hidden file.
bool SafeRelativePath(const std::string &path) {
    // stat would stop at a NUL and test a shorter name than the path holds. "/." catches "a/../b"
    // and "a/.git"; the last test catches a dot at the very start, where no slash comes before it.
    return path.find('\0') == std::string::npos && path.find("/.") == std::string::npos &&
           path.find("\\") == std::string::npos && (path.empty() || path[0] != '.');
}

enum class Kind { Missing, File, Folder };

Kind KindOf(const std::string &path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return Kind::Missing;
    }
    // stat follows symbolic links, so a link counts as its target; pipes, sockets and devices
    // count as missing.
    return S_ISDIR(status.st_mode)   ? Kind::Folder
           : S_ISREG(status.st_mode) ? Kind::File
                                     : Kind::Missing;
}

void ServeFile(const MountedFolder &mount, const HttpRequest &request, HttpResponse &response) {
    std::string relative = request.path.substr(mount.prefix.size());
    if (!SafeRelativePath(relative)) {
        ReplyError(response, 404, "nothing is here");
        return;
    }
    std::string file = mount.folder + "/" + relative;
    Kind kind = KindOf(file);
    // Without the closing '/', the browser would resolve the index page's relative links against
    // the parent folder.
    if (kind == Kind::Folder && !relative.empty() && relative.back() != '/') {
        response.status = 301;
        response.set_header("Location", request.path + "/");
        return;
    }
    // Here the path ends in '/', so the name can be appended directly; a folder without an
    // index.html ends in the 404 below.
    if (kind == Kind::Folder) {
        file += "index.html";
        kind = KindOf(file);
    }
    if (kind != Kind::File) {
        ReplyError(response, 404, "nothing is here");
        return;
    }
    AnswerWithFile(request, file, ContentTypeOf(file), response);
    if (response.status == 404) {
        ReplyError(response, 404, "nothing is here");
    }
}

} // namespace

bool IsFolder(const std::string &path) {
    return KindOf(path) == Kind::Folder;
}

HttpHandler ServeFolders(std::vector<MountedFolder> mounts) {
    // The longest prefix first, so that /play/ is looked up before /.
    std::sort(mounts.begin(), mounts.end(),
              [](const auto &a, const auto &b) { return a.prefix.size() > b.prefix.size(); });
    return [mounts = std::move(mounts)](const HttpRequest &request, HttpResponse &response) {
        for (const MountedFolder &mount : mounts) {
            // "/play/" gives "/play", which is redirected; "/" gives "", which is skipped.
            const std::string bare = mount.prefix.substr(0, mount.prefix.size() - 1);
            if (!bare.empty() && request.path == bare) {
                response.status = 301;
                response.set_header("Location", mount.prefix);
                return;
            }
            if (request.path.compare(0, mount.prefix.size(), mount.prefix) == 0) {
                ServeFile(mount, request, response);
                return;
            }
        }
        ReplyError(response, 404, "nothing is here");
    };
}

std::string ContentTypeOf(const std::string &fileName) {
    // The first matching end wins, so "manifest.json" must stand before ".json". Case counts:
    // "A.PNG" falls through to the default.
    static const std::pair<const char *, const char *> Types[] = {
        {"manifest.json", "application/manifest+json"},
        {".webmanifest", "application/manifest+json"},
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ogg", "audio/ogg"},
        {".txt", "text/plain; charset=utf-8"},
        {".woff2", "font/woff2"},
    };
    for (const auto &[end, type] : Types) {
        if (EndsWith(fileName, end)) {
            return type;
        }
    }
    return "application/octet-stream";
}
