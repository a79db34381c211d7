// WebRequest: one HTTP GET, run by libcurl's multi interface and polled on the main thread; no
// thread of ours is involved. Get() starts the transfer and gives it a first push, so an address
// we refuse (anything but http and https) or a connection the system rejects straight away is
// reported by the time Get returns (failedAtOnce). Otherwise the request progresses whenever it
// is looked at, at most once per frame (HttpClient), and is done with an answer or an error.
//
// Limits: a time limit per request, at most 5 redirects (to http or https only), and answers
// larger than 8 MB are cut off and reported as an error. TLS certificates are verified.
// Dropping the last reference to a request aborts its transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace engine::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct RequestLimits {
    static constexpr size_t DEFAULT_MAX_BYTES = 8u * 1024u * 1024u;
    double timeoutSeconds = 120.0;  // the whole transfer, connection included; 0 means none
    long maxRedirects = 5;
    size_t maxBytes = DEFAULT_MAX_BYTES;
};

class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,          // an answer with a status below 400
        ConnectionError,  // nothing was sent: refused address, no route, host unknown, refused connection
        ProtocolError,    // after sending: an error status, a time-out, an answer too large, a broken transfer
    };

    static std::shared_ptr<WebRequest> Get(std::string url, Headers headers = {}, RequestLimits limits = {});

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Polls the transfers (once per frame at most) and says whether this one has ended.
    bool isDone();
    Result result() const { return result_; }
    bool isError() const { return result_ == Result::ConnectionError || result_ == Result::ProtocolError; }
    // The request failed inside Get: it never went anywhere.
    bool failedAtOnce() const { return failedAtOnce_; }
    const std::string& error() const { return error_; }

    const std::string& url() const { return url_; }
    long responseCode() const { return status_; }
    // The answer's headers (of the last answer when redirected), names as the server sent them.
    const Headers& responseHeaders() const { return responseHeaders_; }
    // The first header of that name, compared without case; empty when absent.
    std::string GetResponseHeader(std::string_view name) const;
    // The answer's body; empty unless the request succeeded (an error status or a transfer cut
    // short leaves none).
    const std::string& text() const { return body_; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }

    // Stops the transfer; the request is then done with a protocol error "aborted" (no-op when done).
    void Abort();

private:
    friend class HttpClient;
    WebRequest() = default;

    bool Start(const Headers& headers);
    void Finish(int curlCode);
    void Fail(Result result, std::string why);
    void Detach();
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    std::string url_;
    RequestLimits limits_;
    CURL* easy_ = nullptr;
    curl_slist* requestHeaders_ = nullptr;
    Result result_ = Result::InProgress;
    bool failedAtOnce_ = false;
    bool tooLarge_ = false;
    std::string error_;
    long status_ = 0;
    Headers responseHeaders_;
    std::string body_;
};

}  // namespace engine::net
