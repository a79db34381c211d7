// WebRequest: setting up one transfer and reading its outcome.
#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/net/curl_library.h"
#include "engine/net/http_client.h"
#include "engine/net/uri.h"

namespace engine::net {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Errors of a request that never reached a server.
bool IsConnectionError(CURLcode code) {
    return code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT || code == CURLE_COULDNT_RESOLVE_PROXY ||
           code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT;
}

// A header text is one line; a CR or LF inside would smuggle in another header.
bool IsHeaderText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Headers headers, RequestLimits limits) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->url_ = std::move(url);
    request->limits_ = limits;
    if (!Uri::IsWebUrl(request->url_)) {
        request->failedAtOnce_ = true;
        request->Fail(Result::ConnectionError, "only http and https addresses are requested");
        return request;
    }
    if (!request->Start(headers)) {
        request->failedAtOnce_ = true;
        return request;
    }
    // A first push: what fails without any waiting (a refused address, a rejected connection)
    // is then known to the caller at once.
    HttpClient::Poll();
    if (request->isError()) request->failedAtOnce_ = true;
    return request;
}

bool WebRequest::Start(const Headers& headers) {
    const CurlFunctions* curl = CurlLibrary::Get();
    if (!curl) {
        Fail(Result::ConnectionError, Log::Cat("web requests are unavailable: ", CurlLibrary::error()));
        return false;
    }
    easy_ = curl->easy_init();
    if (!easy_) {
        Fail(Result::ConnectionError, "libcurl could not start a transfer");
        return false;
    }
    for (const auto& [name, value] : headers) {
        if (name.empty() || !IsHeaderText(name) || !IsHeaderText(value)) {
            Fail(Result::ConnectionError, "a request header holds a line break");
            return false;
        }
        requestHeaders_ = curl->slist_append(requestHeaders_, (name + ": " + value).c_str());
    }
    curl->easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl->easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, limits_.maxRedirects > 0 ? 1L : 0L);
    curl->easy_setopt(easy_, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (limits_.timeoutSeconds > 0.0)
        curl->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeoutSeconds * 1000.0));
    // Refused early when the server announces the size; OnBody enforces it for the others.
    curl->easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    if (requestHeaders_) curl->easy_setopt(easy_, CURLOPT_HTTPHEADER, requestHeaders_);
    curl->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl->easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (!HttpClient::Add(easy_, this)) {
        Fail(Result::ConnectionError, "the transfer could not be started");
        return false;
    }
    return true;
}

WebRequest::~WebRequest() { Detach(); }

void WebRequest::Detach() {
    // A handle or header list exists only when libcurl was loaded.
    const CurlFunctions* curl = easy_ || requestHeaders_ ? CurlLibrary::Get() : nullptr;
    if (easy_) {
        HttpClient::Remove(easy_);
        curl->easy_cleanup(easy_);
        easy_ = nullptr;
    }
    if (requestHeaders_) {
        curl->slist_free_all(requestHeaders_);
        requestHeaders_ = nullptr;
    }
}

bool WebRequest::isDone() {
    if (result_ == Result::InProgress) HttpClient::PollOncePerFrame();
    return result_ != Result::InProgress;
}

void WebRequest::Abort() {
    if (result_ != Result::InProgress) return;
    Detach();
    Fail(Result::ProtocolError, "aborted");
}

void WebRequest::Fail(Result result, std::string why) {
    result_ = result;
    error_ = std::move(why);
}

void WebRequest::Finish(int code) {
    const auto curlCode = static_cast<CURLcode>(code);
    if (easy_) CurlLibrary::Get()->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
    Detach();
    // Only a whole, successful answer keeps its body: an error page or a cut-off answer read as
    // the document asked for would be taken for it.
    if (tooLarge_ || curlCode != CURLE_OK || status_ >= 400) body_.clear();
    if (tooLarge_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
        Fail(Result::ProtocolError, Log::Cat("the answer is larger than ", limits_.maxBytes, " bytes"));
    } else if (curlCode != CURLE_OK) {
        Fail(IsConnectionError(curlCode) ? Result::ConnectionError : Result::ProtocolError, CurlLibrary::Get()->easy_strerror(curlCode));
    } else if (status_ >= 400) {
        Fail(Result::ProtocolError, Log::Cat("HTTP ", status_));
    } else {
        result_ = Result::Success;
    }
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const size_t length = size * count;
    if (request->body_.size() + length > request->limits_.maxBytes) {
        request->tooLarge_ = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    request->body_.append(data, length);
    return length;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const size_t length = size * count;
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Each answer of a redirect chain starts with its status line: keep only the last answer's headers.
    if (line.starts_with("HTTP/")) {
        request->responseHeaders_.clear();
        return length;
    }
    // A line that still holds a CR (libcurl ends lines at LF only) or a NUL would carry a second
    // line inside one header: it is dropped.
    if (!IsHeaderText(line)) return length;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || request->responseHeaders_.size() >= 200) return length;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    request->responseHeaders_.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return length;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders_) {
        if (SameNoCase(key, name)) return value;
    }
    return {};
}

}  // namespace engine::net
