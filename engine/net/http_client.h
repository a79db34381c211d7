// HttpClient: the one libcurl multi handle that runs every web request. Poll() lets libcurl move
// the transfers on without blocking and hands finished ones to their requests; PollOncePerFrame()
// does that at most once per frame, which is what a request's isDone() calls. Wait() blocks up to
// a time for network activity first: for tools and tests that have no frames to run.
// Main thread only.
#pragma once

#include <map>

#include "engine/core/engine_context.h"

typedef void CURL;
typedef void CURLM;

namespace engine::net {

class WebRequest;

class HttpClient {
public:
    static void Poll();
    static void PollOncePerFrame();
    static void Wait(int milliseconds);
    // Transfers still running.
    static int Running() { return static_cast<int>(transfers.size()); }

private:
    friend class WebRequest;
    static CURLM* Multi();
    static bool Add(CURL* easy, WebRequest* request);
    static void Remove(CURL* easy);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        CURLM* multi = nullptr;
        std::map<CURL*, WebRequest*> transfers;
        long long lastPolledFrame = -1;
    };
    static inline CURLM*& multi = Context<State>().multi;
    static inline std::map<CURL*, WebRequest*>& transfers = Context<State>().transfers;
    static inline long long& lastPolledFrame = Context<State>().lastPolledFrame;
};

}  // namespace engine::net
