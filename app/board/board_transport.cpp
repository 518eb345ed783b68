#include "board_transport.h"

#include <curl/curl.h>
#include <memory>

namespace {

constexpr long ConnectTimeoutSeconds = 5;
constexpr long TransferTimeoutSeconds = 20;

struct Transfer {
    std::string body;
    size_t longest = 0;
    bool tooLong = false;
    const std::atomic<bool> *abandon = nullptr;
};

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

int CheckAbandoned(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const Transfer &transfer = *static_cast<const Transfer *>(user);
    return transfer.abandon != nullptr && transfer.abandon->load() ? 1 : 0;
}

struct EasyCleanup {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListCleanup {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

BoardAnswer Perform(CURL *curl, Transfer &transfer, const std::string &url) {
    BoardAnswer answer;
    char failure[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts without signals, in a thread
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TransferTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, failure);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbandoned);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    if (transfer.tooLong) {
        answer.failure = "the answer is longer than " + std::to_string(transfer.longest) + " bytes";
    } else if (result != CURLE_OK) {
        answer.failure = failure[0] != '\0' ? failure : curl_easy_strerror(result);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        answer.body = std::move(transfer.body);
    }
    return answer;
}

} // namespace

void StartTransport() {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)started;
}

BoardAnswer PostToBoard(const std::string &url, const std::string &body, const char *contentType,
                        const std::string &key, const std::atomic<bool> &abandon,
                        size_t longestAnswer) {
    const std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) {
        return BoardAnswer{0, "", "libcurl cannot start a transfer"};
    }
    std::unique_ptr<curl_slist, ListCleanup> headers(
        curl_slist_append(nullptr, (std::string("Content-Type: ") + contentType).c_str()));
    if (!key.empty()) {
        headers.reset(
            curl_slist_append(headers.release(), ("Authorization: Bearer " + key).c_str()));
    }
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    Transfer transfer;
    transfer.longest = longestAnswer;
    transfer.abandon = &abandon;
    return Perform(curl.get(), transfer, url);
}

BoardAnswer GetFromBoard(const std::string &url, size_t longestAnswer) {
    const std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) {
        return BoardAnswer{0, "", "libcurl cannot start a transfer"};
    }
    Transfer transfer;
    transfer.longest = longestAnswer;
    return Perform(curl.get(), transfer, url);
}
