#include "file_representation.h"

#include "header_list.h"

#include <boost/beast/core/string.hpp>

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

// "br;q=0" (q=0.0, q=0.000): refused. Beast's ext_list would read this list,
// but it gives a coding without parameters those of the one before it.
bool Refused(const std::vector<std::string> &codingAndParams) {
    for (size_t k = 1; k < codingAndParams.size(); ++k) {
        const std::string &param = codingAndParams[k];
        if (param.size() > 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
            return param.find_first_not_of("0.", 2) == std::string::npos;
        }
    }
    return false;
}

} // namespace

bool AcceptsEncoding(const std::string &acceptEncoding, const std::string &coding) {
    bool named = false, refused = false, anyAccepted = false;
    for (const std::string &entry : HeaderListItems(acceptEncoding, ',')) {
        const std::vector<std::string> parts = HeaderListItems(entry, ';');
        if (boost::beast::iequals(parts[0], coding)) {
            named = true;
            refused = Refused(parts);
        } else if (parts[0] == "*") {
            anyAccepted = !Refused(parts);
        }
    }
    return named ? !refused : anyAccepted;
}

namespace {

// A strong tag of the representation's own file: its size and change time,
// and the encoding, so that no two representations share one.
std::string EntityTag(const struct stat &status, const std::string &encoding) {
    char tag[96];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"",
                  static_cast<unsigned long long>(status.st_size),
                  static_cast<unsigned long long>(status.st_mtim.tv_sec) * 1000000000ULL +
                      static_cast<unsigned long long>(status.st_mtim.tv_nsec),
                  encoding.empty() ? "" : "-", encoding.c_str());
    return tag;
}

bool RegularFile(const std::string &path, struct stat &status) {
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A copy older than its file was made from an earlier one: a new file put
// in place without its copies is sent as it is, never its old copy.
bool Older(const struct stat &copy, const struct stat &file) {
    return copy.st_mtim.tv_sec != file.st_mtim.tv_sec ? copy.st_mtim.tv_sec < file.st_mtim.tv_sec
                                                      : copy.st_mtim.tv_nsec < file.st_mtim.tv_nsec;
}

// Weak comparison, as If-None-Match asks: W/"x" matches "x".
std::string Opaque(std::string tag) {
    return tag.compare(0, 2, "W/") == 0 ? tag.substr(2) : tag;
}

} // namespace

bool NoneMatchHolds(const std::string &ifNoneMatch, const std::string &etag) {
    for (const std::string &tag : HeaderListItems(ifNoneMatch, ',')) {
        if (tag == "*" || (!tag.empty() && Opaque(tag) == Opaque(etag))) {
            return true;
        }
    }
    return false;
}

void AnswerWithFile(const HttpRequest &request, const std::string &file,
                    const std::string &contentType, HttpResponse &response) {
    struct stat status {};
    if (!RegularFile(file, status)) {
        response.status = 404;
        return;
    }
    // Brotli first: the smaller.
    const std::string acceptEncoding = request.get_header_value("Accept-Encoding");
    std::string encoding, sent = file;
    bool encodedCopies = false;
    const struct stat original = status;
    for (const auto &[coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        struct stat copy {};
        if (!RegularFile(file + suffix, copy) || Older(copy, original)) {
            continue;
        }
        encodedCopies = true;
        if (encoding.empty() && AcceptsEncoding(acceptEncoding, coding)) {
            encoding = coding;
            sent = file + suffix;
            status = copy;
        }
    }
    const std::string etag = EntityTag(status, encoding);
    response.set_header("ETag", etag);
    if (encodedCopies) {
        response.set_header("Vary", "Accept-Encoding");
    }
    if (NoneMatchHolds(request.get_header_value("If-None-Match"), etag)) {
        response.status = 304;
        return;
    }
    response.set_header("Content-Type", contentType);
    if (!encoding.empty()) {
        response.set_header("Content-Encoding", encoding);
    }
    response.bodyFile = sent;
}
