// CurlLibrary: libcurl, opened with dlopen the first time a web request needs it rather than
// linked into the program. Most runs never touch the network, and linking libcurl pulls two dozen
// libraries (TLS, Kerberos, LDAP, SSH...) into every start. The few entry points the web requests
// call are reached through one table of function pointers; the types and constants still come
// from the curl headers, which match the libcurl.so.4 interface.
// Main thread only.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine::net {

struct CurlFunctions {
    CURLcode (*global_init)(long flags);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd* extra, unsigned count, int timeoutMs, int* ready);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* easy);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

class CurlLibrary {
public:
    static constexpr const char* FILE_NAME = "libcurl.so.4";

    // The functions of libcurl.so.4, opened and initialised on the first call. Null when the
    // library is missing or lacks one of them; error() then says why, and every later call
    // gives the same answer without trying again.
    static const CurlFunctions* Get();
    static const std::string& error();

    // Opens the named library and looks up every function; null with the reason in `error`.
    // The library stays loaded for the rest of the process once the table is complete.
    static std::unique_ptr<CurlFunctions> Open(const char* fileName, std::string& error);
};

}  // namespace engine::net
