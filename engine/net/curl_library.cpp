// CurlLibrary: loading libcurl on demand.
#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

namespace engine::net {

namespace {

struct Loaded {
    bool tried = false;
    std::unique_ptr<CurlFunctions> functions;
    std::string error;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

template <typename Function>
bool Find(void* library, const char* name, Function& slot, std::string& error) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (!slot) error = Log::Cat(name, " is missing");
    return slot != nullptr;
}

}  // namespace

std::unique_ptr<CurlFunctions> CurlLibrary::Open(const char* fileName, std::string& error) {
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = Log::Cat(fileName, " could not be loaded: ", why ? why : "unknown reason");
        return nullptr;
    }
    auto f = std::make_unique<CurlFunctions>();
    std::string missing;
    const bool complete = Find(library, "curl_global_init", f->global_init, missing) &&
                          Find(library, "curl_multi_init", f->multi_init, missing) &&
                          Find(library, "curl_multi_add_handle", f->multi_add_handle, missing) &&
                          Find(library, "curl_multi_remove_handle", f->multi_remove_handle, missing) &&
                          Find(library, "curl_multi_perform", f->multi_perform, missing) &&
                          Find(library, "curl_multi_info_read", f->multi_info_read, missing) &&
                          Find(library, "curl_multi_poll", f->multi_poll, missing) &&
                          Find(library, "curl_easy_init", f->easy_init, missing) &&
                          Find(library, "curl_easy_setopt", f->easy_setopt, missing) &&
                          Find(library, "curl_easy_getinfo", f->easy_getinfo, missing) &&
                          Find(library, "curl_easy_cleanup", f->easy_cleanup, missing) &&
                          Find(library, "curl_easy_strerror", f->easy_strerror, missing) &&
                          Find(library, "curl_slist_append", f->slist_append, missing) &&
                          Find(library, "curl_slist_free_all", f->slist_free_all, missing);
    if (!complete) {
        // Too old a libcurl: nothing from it is used, so it can go again.
        error = Log::Cat(fileName, " is not usable: ", missing);
        dlclose(library);
        return nullptr;
    }
    return f;
}

const CurlFunctions* CurlLibrary::Get() {
    Loaded& state = State();
    if (!state.tried) {
        state.tried = true;
        state.functions = Open(FILE_NAME, state.error);
        if (state.functions && state.functions->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            state.functions.reset();
            state.error = Log::Cat(FILE_NAME, " could not be initialised");
        }
        if (!state.functions) Log::Error(Log::Cat("web requests: ", state.error));
    }
    return state.functions.get();
}

const std::string& CurlLibrary::error() { return State().error; }

}  // namespace engine::net
