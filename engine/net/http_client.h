// HttpClient: the one libcurl multi handle that runs every web request. Poll() lets libcurl move
// the transfers on without blocking and hands finished ones to their requests; PollOncePerFrame()
// does that at most once per frame, which is what a request's isDone() calls. Wait() blocks up to
// a time for network activity first: for tools and tests that have no frames to run.
// Main thread only.
#pragma once

#include <map>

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

    static inline CURLM* multi = nullptr;
    static inline std::map<CURL*, WebRequest*> transfers;
    static inline long long lastPolledFrame = -1;
};

}  // namespace engine::net
