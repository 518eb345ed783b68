/*
 * Runs one blocking HTTP request at a time through libcurl's easy interface and turns the outcome
 * into a BoardAnswer. StartTransport has to come first, since it fills the function table that the
 * rest calls through. PostToBoard and GetFromBoard each make a fresh handle, set what is
 * particular to them, and leave the common options and the transfer to Perform. During the
 * transfer libcurl calls back into TakeBytes and CheckAbandoned, which share the caller's
 * Transfer.
 */
#include "board_transport.h"

#include "curl_library.h"

#include <memory>

namespace {

// These are long because easySetopt is variadic and reads a long for these options; an int would
// not be converted.
constexpr long ConnectTimeoutSeconds = 5;
constexpr long TransferTimeoutSeconds = 20;

struct Transfer {
    std::string body;
    size_t longest = 0;
    bool tooLong = false;
    const std::atomic<bool> *abandon = nullptr;
};

// Returning fewer bytes than were offered makes libcurl fail the transfer, and `tooLong` records
// why. With a limit of 16384 and 16000 bytes held, a chunk of 384 is taken and one of 385 ends it.
size_t TakeBytes(char *data, size_t size, size_t count, void *user) {
    Transfer &transfer = *static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.longest) {
        transfer.tooLong = true;
        return 0; // libcurl stops the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// A nonzero result makes libcurl abort the transfer; a null `abandon` means nobody can call it
// off.
int CheckAbandoned(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const Transfer &transfer = *static_cast<const Transfer *>(user);
    return transfer.abandon != nullptr && transfer.abandon->load() ? 1 : 0;
}

// Loaded by StartTransport, before any transfer.
const CurlLibrary *lib = nullptr;
// This text is the answer until LoadCurl overwrites it with its own reason, or with nothing on
// success.
std::string loadFailure = "the board's transport was not started";

struct EasyCleanup {
    void operator()(CURL *curl) const { lib->easyCleanup(curl); }
};
struct ListCleanup {
    void operator()(curl_slist *list) const { lib->slistFreeAll(list); }
};

// A transfer, or the answer of a failure to start one.
std::unique_ptr<CURL, EasyCleanup> NewTransfer(BoardAnswer &failed) {
    std::unique_ptr<CURL, EasyCleanup> curl(lib != nullptr ? lib->easyInit() : nullptr);
    if (!curl) {
        failed.failure = lib != nullptr ? "libcurl cannot start a transfer" : loadFailure;
    }
    return curl;
}

BoardAnswer Perform(CURL *curl, Transfer &transfer, const std::string &url) {
    BoardAnswer answer;
    // Starts empty so that an unwritten buffer can be told from a detailed message; then
    // easyStrerror's general text serves.
    char failure[CURL_ERROR_SIZE] = "";
    lib->easySetopt(curl, CURLOPT_URL, url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts without signals, in a thread
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_TIMEOUT, TransferTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, failure);
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, TakeBytes);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl leaves progress callbacks off by default, so without this CheckAbandoned would not
    // be called.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbandoned);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = lib->easyPerform(curl);
    // Tested before `result`, which would merely report a write error.
    if (transfer.tooLong) {
        answer.failure = "the answer is longer than " + std::to_string(transfer.longest) + " bytes";
    } else if (result != CURLE_OK) {
        answer.failure = failure[0] != '\0' ? failure : lib->easyStrerror(result);
    } else {
        // A 404 or 500 is still CURLE_OK: it comes back as a status and body, with `failure`
        // empty.
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        curl_off_t retryAfter = 0;
        lib->easyGetinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter);
        answer.retryAfter = static_cast<long>(retryAfter);
        answer.body = std::move(transfer.body);
    }
    return answer;
}

} // namespace

void StartTransport() {
    lib = LoadCurl(loadFailure);
}

BoardAnswer PostToBoard(const std::string &url, const std::string &body, const char *contentType,
                        const std::string &key, const std::atomic<bool> &abandon,
                        size_t longestAnswer) {
    BoardAnswer failed;
    const std::unique_ptr<CURL, EasyCleanup> curl = NewTransfer(failed);
    if (!curl) {
        return failed;
    }
    std::unique_ptr<curl_slist, ListCleanup> headers(
        lib->slistAppend(nullptr, (std::string("Content-Type: ") + contentType).c_str()));
    if (!key.empty()) {
        // slistAppend returns the list's head, so ownership is released to it and taken back.
        headers.reset(
            lib->slistAppend(headers.release(), ("Authorization: Bearer " + key).c_str()));
    }
    lib->easySetopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    // libcurl does not copy these bytes; `body` has to stay unchanged until Perform returns.
    lib->easySetopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    lib->easySetopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    Transfer transfer;
    transfer.longest = longestAnswer;
    transfer.abandon = &abandon;
    return Perform(curl.get(), transfer, url);
}

BoardAnswer GetFromBoard(const std::string &url, size_t longestAnswer) {
    BoardAnswer failed;
    const std::unique_ptr<CURL, EasyCleanup> curl = NewTransfer(failed);
    if (!curl) {
        return failed;
    }
    Transfer transfer;
    transfer.longest = longestAnswer;
    return Perform(curl.get(), transfer, url);
}
