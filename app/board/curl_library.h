// libcurl, loaded the first time the board is used rather than linked: a
// game that never sends never maps it, nor the thirty-odd libraries it
// brings (TLS, HTTP/2, Kerberos, LDAP...), which cost the window a quarter
// of its start-up and some 10 MB of memory.
#pragma once

#include <curl/curl.h>
#include <string>

// The functions of libcurl the board's transport uses.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
};

// Loads libcurl and initialises it, once, from the program's main thread
// before any thread uses it. Null, with the reason in `error`, when the
// library cannot be loaded; every later call answers the same.
const CurlLibrary *LoadCurl(std::string &error);
