/*
 * Looks up a request's headers and parameters and fills in a response's headers. Request header
 * names are stored in lower case, so a lookup lowers the asked name first; response headers keep
 * their spelling and are compared without regard to case.
 */
#include "http_message.h"

#include <algorithm>
#include <strings.h>

namespace {

std::string FirstValue(const std::multimap<std::string, std::string> &values,
                       const std::string &name) {
    const auto found = values.find(name);
    return found == values.end() ? "" : found->second;
}

bool SameName(const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

std::string HttpRequest::get_header_value(const std::string &name) const {
    std::string lower = name;
    // The unsigned char matters: tolower is undefined for the negative values a plain char may
    // hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return FirstValue(headers, lower);
}

std::string HttpRequest::get_param_value(const std::string &name) const {
    return FirstValue(params, name);
}

void HttpResponse::set_content(std::string content, const std::string &contentType) {
    body = std::move(content);
    set_header("Content-Type", contentType);
}

void HttpResponse::set_header(const std::string &name, const std::string &value) {
    // An existing header keeps its place and spelling and gets the new value, so calling
    // set_content twice still leaves one Content-Type.
    for (auto &header : headers) {
        if (SameName(header.first, name)) {
            header.second = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

bool HttpResponse::has_header(const std::string &name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&name](const auto &header) { return SameName(header.first, name); });
}
