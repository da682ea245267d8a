// SPDX-License-Identifier: MIT
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Fills `out` with the library's `name`; the first name not found is kept in `missing`.
template <class Function>
void ResolveCurlSymbol(void* library, const char* name, Function& out, std::string& missing) {
    out = reinterpret_cast<Function>(::dlsym(library, name));
    if (!out && missing.empty()) missing = std::string(name) + " (" + ::dlerror() + ")";
}

// Names the first function missing: a libcurl older than the headers lacks the newest ones
// (curl_multi_wakeup came with 7.68), and that is worth saying rather than crashing on later.
std::string ResolveCurlApi(void* library, CurlApi& api) {
    std::string missing;
    ResolveCurlSymbol(library, "curl_global_init", api.globalInit, missing);
    ResolveCurlSymbol(library, "curl_easy_init", api.easyInit, missing);
    ResolveCurlSymbol(library, "curl_easy_setopt", api.easySetopt, missing);
    ResolveCurlSymbol(library, "curl_easy_getinfo", api.easyGetinfo, missing);
    ResolveCurlSymbol(library, "curl_easy_strerror", api.easyStrerror, missing);
    ResolveCurlSymbol(library, "curl_easy_cleanup", api.easyCleanup, missing);
    ResolveCurlSymbol(library, "curl_multi_init", api.multiInit, missing);
    ResolveCurlSymbol(library, "curl_multi_add_handle", api.multiAddHandle, missing);
    ResolveCurlSymbol(library, "curl_multi_remove_handle", api.multiRemoveHandle, missing);
    ResolveCurlSymbol(library, "curl_multi_perform", api.multiPerform, missing);
    ResolveCurlSymbol(library, "curl_multi_poll", api.multiPoll, missing);
    ResolveCurlSymbol(library, "curl_multi_wakeup", api.multiWakeup, missing);
    ResolveCurlSymbol(library, "curl_multi_info_read", api.multiInfoRead, missing);
    ResolveCurlSymbol(library, "curl_multi_strerror", api.multiStrerror, missing);
    ResolveCurlSymbol(library, "curl_multi_cleanup", api.multiCleanup, missing);
    return missing;
}

CurlLibrary OpenCurl(const char* file) {
    const std::string prefix = std::string("cannot make web requests: ") + file;
    CurlLibrary out;
    // Local: nothing else in the process should bind to curl's (or its TLS libraries') names.
    void* library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        out.error = prefix + " could not be loaded (" + ::dlerror() + ")";
        return out;
    }
    if (const std::string missing = ResolveCurlApi(library, out.api); !missing.empty()) {
        out.api = {};
        ::dlclose(library);
        out.error = prefix + " has no " + missing;
        return out;
    }
    // Without it the first easy handle would do this set-up itself, and not thread-safely.
    if (const CURLcode result = out.api.globalInit(CURL_GLOBAL_DEFAULT); result != CURLE_OK) {
        out.error = prefix + " could not set itself up (" + out.api.easyStrerror(result) + ")";
        out.api = {};
    }
    return out;
}

}  // namespace

const CurlLibrary& Curl(const char* file) {
    static std::once_flag once;
    static CurlLibrary library;
    std::call_once(once, [file] {
        library = OpenCurl(file);
        if (!library.error.empty()) Log::Error(library.error);
    });
    return library;
}

}  // namespace engine
