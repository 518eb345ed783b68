/*
 * Turns a raw request target into a decoded path and a multimap of query parameters, or refuses
 * it. ParseTarget lets libcurl part the path from the query, and each piece is percent-decoded
 * only once it has been split off, so that an escaped separator stays data. Decode refuses a piece
 * that holds NUL or is not UTF-8. On false, the outputs may already be partly filled.
 */
#include "http_target.h"

#include <curl/curl.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

struct UrlDeleter {
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char *text) const { curl_free(text); }
};
using Text = std::unique_ptr<char, TextDeleter>;

// iconv from UTF-8 to itself stops at the first byte that is not of a
// character (overlong forms and surrogates included).
bool IsUtf8(const std::string &text) {
    struct Converter {
        iconv_t handle = iconv_open("UTF-8", "UTF-8");
        ~Converter() { iconv_close(handle); }
    };
    thread_local Converter converter;
    if (converter.handle == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    // Clears any state that an earlier, refused text left in this thread's converter.
    iconv(converter.handle, nullptr, nullptr, nullptr, nullptr);
    char out[1024];
    auto *in = const_cast<char *>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char *outNext = out;
        size_t outLeft = sizeof out;
        // E2BIG only means that out is full: its bytes are dropped and the loop goes on from in. A
        // character cut short at the end of the text is refused.
        if (iconv(converter.handle, &in, &inLeft, &outNext, &outLeft) == static_cast<size_t>(-1) &&
            errno != E2BIG) {
            return false;
        }
    }
    return true;
}

// %XX decoded; false for a NUL or what is not UTF-8, so that no route, log
// or database sees such bytes. Other control characters are kept: the log
// escapes them.
bool Decode(const std::string &part, std::string &decoded) {
    // Counts a decoded %00 too, where a C string's length would stop short of it.
    int length = 0;
    const Text text(
        curl_easy_unescape(nullptr, part.data(), static_cast<int>(part.size()), &length));
    if (!text) {
        return false;
    }
    decoded.assign(text.get(), static_cast<size_t>(length));
    return decoded.find('\0') == std::string::npos && IsUtf8(decoded);
}

// A query's name or value: '+' is a space.
bool DecodeQueryPart(std::string part, std::string &decoded) {
    // Done before decoding, so that %2B stays a plus: a+b%2Bc becomes "a b+c".
    std::replace(part.begin(), part.end(), '+', ' ');
    return Decode(part, decoded);
}

bool ParseQuery(const std::string &query, std::multimap<std::string, std::string> &params) {
    size_t start = 0;
    // For a=1&b=2 (7 characters) start goes 0, 4, 8, which ends the loop.
    while (start <= query.size()) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        // Only the first = splits: a=b=c gives a the value b=c, and a alone gets an empty value.
        const size_t equals = pair.find('=');
        std::string name, value;
        if (!DecodeQueryPart(pair.substr(0, equals), name) ||
            (equals != std::string::npos && !DecodeQueryPart(pair.substr(equals + 1), value))) {
            return false;
        }
        params.emplace(std::move(name), std::move(value));
    }
    return true;
}

} // namespace

bool ParseTarget(const std::string &target, std::string &path,
                 std::multimap<std::string, std::string> &params) {
    // Without its leading slash, a target would run on into the host name put before it below.
    if (target.empty() || target[0] != '/' || target.compare(0, 2, "//") == 0) {
        return false;
    }
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, ("http://board" + target).c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char *encodedPath = nullptr;
    if (curl_url_get(url.get(), CURLUPART_PATH, &encodedPath, 0) != CURLUE_OK) {
        return false;
    }
    const Text pathText(encodedPath);
    if (!Decode(pathText.get(), path)) {
        return false;
    }
    char *query = nullptr;
    const CURLUcode found = curl_url_get(url.get(), CURLUPART_QUERY, &query, 0);
    const Text queryText(query);
    // With no query, queryText is null and ParseQuery is not reached.
    return found == CURLUE_NO_QUERY || (found == CURLUE_OK && ParseQuery(queryText.get(), params));
}
