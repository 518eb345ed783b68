/*
 * Opens libcurl at run time, fills a CurlLibrary with its functions and runs its global
 * initialisation. LoadCurl does this on its first call and keeps the outcome, good or bad, for
 * later ones. A caller gets either a complete table or null.
 */
#include "curl_library.h"

#include <dlfcn.h>

namespace {

// The soname of libcurl 7 and 8: the one the game is built against.
const char *const CurlSoname = "libcurl.so.4";

template <typename Function> bool Find(void *library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool Load(CurlLibrary &curl, std::string &error) {
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load instead
    // of ending the program in mid-transfer.
    void *library = dlopen(CurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        error = std::string("cannot load libcurl: ") + dlerror();
        return false;
    }
    // Stops at the first missing name, so dlerror speaks of that one.
    if (!Find(library, "curl_global_init", curl.globalInit) ||
        !Find(library, "curl_easy_init", curl.easyInit) ||
        !Find(library, "curl_easy_cleanup", curl.easyCleanup) ||
        !Find(library, "curl_easy_setopt", curl.easySetopt) ||
        !Find(library, "curl_easy_perform", curl.easyPerform) ||
        !Find(library, "curl_easy_getinfo", curl.easyGetinfo) ||
        !Find(library, "curl_easy_strerror", curl.easyStrerror) ||
        !Find(library, "curl_slist_append", curl.slistAppend) ||
        !Find(library, "curl_slist_free_all", curl.slistFreeAll)) {
        error = std::string("libcurl lacks a function the game needs: ") + dlerror();
        return false;
    }
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "libcurl cannot start";
        return false;
    }
    // The library stays loaded until the program ends: its threads and
    // handlers may outlive any one transfer.
    return true;
}

} // namespace

const CurlLibrary *LoadCurl(std::string &error) {
    static CurlLibrary curl;
    static std::string failure;
    // Load runs once, when this static is initialised; a failed load is not tried again.
    static const bool loaded = Load(curl, failure);
    error = failure;
    return loaded ? &curl : nullptr;
}
