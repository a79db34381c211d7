// HttpClient: driving libcurl's multi handle from the main thread.
#include "engine/net/http_client.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/curl_library.h"
#include "engine/net/web_request.h"

namespace engine::net {

CURLM* HttpClient::Multi() {
    if (!multi) {
        const CurlFunctions* curl = CurlLibrary::Get();
        if (!curl) return nullptr;
        multi = curl->multi_init();
        if (!multi) Log::Error("web requests: libcurl's multi handle could not be created");
    }
    return multi;
}

bool HttpClient::Add(CURL* easy, WebRequest* request) {
    CURLM* handle = Multi();
    if (!handle || CurlLibrary::Get()->multi_add_handle(handle, easy) != CURLM_OK) return false;
    transfers[easy] = request;
    return true;
}

void HttpClient::Remove(CURL* easy) {
    if (transfers.erase(easy) == 0) return;
    CurlLibrary::Get()->multi_remove_handle(multi, easy);
}

void HttpClient::Poll() {
    if (!multi || transfers.empty()) return;
    int running = 0;
    const CurlFunctions* curl = CurlLibrary::Get();
    curl->multi_perform(multi, &running);
    // Finishing a request removes its handle: collect first, then finish.
    std::vector<std::pair<CURL*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) finished.emplace_back(message->easy_handle, message->data.result);
    }
    for (auto [easy, code] : finished) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) continue;
        WebRequest* request = it->second;
        Remove(easy);
        request->Finish(code);
    }
}

void HttpClient::PollOncePerFrame() {
    if (lastPolledFrame == Time::frameCount) return;
    lastPolledFrame = Time::frameCount;
    Poll();
}

void HttpClient::Wait(int milliseconds) {
    if (!multi || transfers.empty()) return;
    CurlLibrary::Get()->multi_poll(multi, nullptr, 0, milliseconds, nullptr);
    Poll();
}

}  // namespace engine::net
