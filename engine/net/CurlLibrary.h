// SPDX-License-Identifier: MIT
// libcurl, opened with dlopen the first time a web request needs it instead of being linked into
// the program. The game's only request is the consent query of a launch that has no saved answer
// yet; linked, libcurl and the thirty-odd libraries it pulls in (two TLS stacks, Kerberos, LDAP,
// ssh, HTTP/2) would cost every launch megabytes of resident memory for a request most launches
// never make. CurlWebRequest.cpp calls the library only through the table of functions here,
// and asks for it on its worker thread, so no frame waits on the loading either.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// The soname of the runtime library that Debian's libcurl4-openssl-dev builds against.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

// The functions of libcurl the requests use, with the types of <curl/curl.h>.
struct CurlApi {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
};

struct CurlLibrary {
    CurlApi api;        // every function set when `error` is empty, none when it is not
    std::string error;  // why no request can be made ("cannot make web requests: ..."), or empty
};

// The process's libcurl: the first call opens `file`, resolves the table and runs
// curl_global_init; any call meanwhile waits for it, and every later one gets the same outcome
// at once. A failure is logged once and then handed to every request; the library, once loaded,
// stays for the life of the process. Only tests name another file, before any request is made.
const CurlLibrary& Curl(const char* file = kCurlLibraryFile);

}  // namespace engine
