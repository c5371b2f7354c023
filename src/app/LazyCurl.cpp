// libcurl for the editor window, loaded when the receiver is first reached instead of as the
// program starts: libcurl and the libraries it brings (TLS, SSH, LDAP, Kerberos, IDN) are a large
// part of what the dynamic linker would otherwise load before the window's first frame, for
// transfers most sessions never make. Linked into the window program only (and into one FTP test,
// which runs the transfers through it); the functions below stand in for libcurl's own, so the
// linker, which only keeps libraries something needs, leaves libcurl out of the program's start.
// The functions are defined here as plain functions, not as the checking macros of curl.h.
#define CURL_DISABLE_TYPECHECK
#include "app/LazyLibrary.h"

#include <curl/curl.h>

#include <cstdarg>
#include <mutex>

namespace {

using velmora::lazy::find;

// libcurl's interface has kept this name since 2006; the -gnutls build is the same interface.
constexpr const char* kLibraries[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    char* (*easyEscape)(CURL*, const char*, int) = nullptr;
    void (*free)(void*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    bool loaded = false;
};

// Loaded once, on first use, from whichever thread gets there first. Without the library every
// function fails as libcurl fails when it cannot start (no handle, an error code).
const Curl& curl() {
    static Curl c;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = velmora::lazy::openFirst(kLibraries);
        if (library == nullptr)
            return;
        c.loaded = find(library, "curl_global_init", c.globalInit) &&
                   find(library, "curl_easy_init", c.easyInit) &&
                   find(library, "curl_easy_cleanup", c.easyCleanup) &&
                   find(library, "curl_easy_reset", c.easyReset) &&
                   find(library, "curl_easy_perform", c.easyPerform) &&
                   find(library, "curl_easy_setopt", c.easySetopt) &&
                   find(library, "curl_easy_getinfo", c.easyGetinfo) &&
                   find(library, "curl_easy_strerror", c.easyStrerror) &&
                   find(library, "curl_easy_escape", c.easyEscape) && find(library, "curl_free", c.free) &&
                   find(library, "curl_slist_append", c.slistAppend) &&
                   find(library, "curl_slist_free_all", c.slistFreeAll);
    });
    return c;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    return curl().loaded ? curl().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    return curl().loaded ? curl().easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    if (curl().loaded)
        curl().easyCleanup(handle);
}

void curl_easy_reset(CURL* handle) {
    if (curl().loaded)
        curl().easyReset(handle);
}

CURLcode curl_easy_perform(CURL* handle) {
    return curl().loaded ? curl().easyPerform(handle) : CURLE_FAILED_INIT;
}

// The option's number tells the type of its one argument, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    if (!curl().loaded)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = curl().easySetopt(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = curl().easySetopt(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // Every function pointer has one size; libcurl casts it back to the option's own type.
        result = curl().easySetopt(handle, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = curl().easySetopt(handle, option, va_arg(args, curl_off_t));
    } else {
        result = curl().easySetopt(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

// Every piece of information is written through the one pointer given.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    if (!curl().loaded)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode result = curl().easyGetinfo(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}

const char* curl_easy_strerror(CURLcode code) {
    return curl().loaded ? curl().easyStrerror(code) : "libcurl (libcurl.so.4) could not be loaded";
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
    return curl().loaded ? curl().easyEscape(handle, text, length) : nullptr;
}

void curl_free(void* p) {
    if (curl().loaded)
        curl().free(p);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return curl().loaded ? curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (curl().loaded)
        curl().slistFreeAll(list);
}

} // extern "C"
