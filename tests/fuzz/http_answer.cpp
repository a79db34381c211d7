// Fuzz target: what a server answers the HTTP client, headers and redirects included. The input is
// the raw bytes a server on 127.0.0.1 sends back to every connection, and every request (the first
// and each redirect, whatever host it names) goes there through a proxy setting, so nothing leaves
// the machine. Whatever the client makes of it: a success has a status below 400 and a body within
// the size limit, a failure has no text, and no header holds a line break.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/web_request.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using engine::net::WebRequest;

// Answers every connection with the current input, then closes it.
class RawServer {
public:
    RawServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    void Answer(std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        answer = std::move(bytes);
    }
    int port = 0;

private:
    void Serve() {
        for (;;) {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) continue;
            // The request is read until its blank line (or a short wait), so the client is not cut
            // off mid-send, then the answer goes out whole and the connection closes.
            std::string request;
            char buffer[4096];
            pollfd wait{connection, POLLIN, 0};
            while (request.find("\r\n\r\n") == std::string::npos && poll(&wait, 1, 200) > 0) {
                const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            std::string bytes;
            {
                std::lock_guard<std::mutex> lock(mutex);
                bytes = answer;
            }
            for (std::size_t sent = 0; sent < bytes.size();) {
                const ssize_t put = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<std::size_t>(put);
            }
            shutdown(connection, SHUT_WR);
            close(connection);
        }
    }
    int listener = -1;
    std::mutex mutex;
    std::string answer;
};

RawServer& Server() {
    static RawServer* server = [] {
        auto* made = new RawServer();
        const std::string proxy = "http://127.0.0.1:" + std::to_string(made->port);
        setenv("http_proxy", proxy.c_str(), 1);
        setenv("https_proxy", proxy.c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
        return made;
    }();
    return *server;
}

bool HasLineBreak(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    RawServer& server = Server();
    server.Answer(std::string(reinterpret_cast<const char*>(data), size));
    engine::net::RequestLimits limits;
    limits.timeoutSeconds = 2.0;
    limits.maxBytes = 64 * 1024;
    auto request = WebRequest::Get("http://catalogue.example/v2/games/app", {{"Accept", "application/xml"}}, limits);
    for (int k = 0; k < 400 && !request->isDone(); ++k) engine::net::HttpClient::Wait(10);
    if (!request->isDone()) fuzz::Broken();  // past the time limit it must have given up
    if (request->result() == WebRequest::Result::Success) {
        if (request->responseCode() >= 400 || request->text().size() > limits.maxBytes) fuzz::Broken();
    } else if (!request->text().empty()) {
        fuzz::Broken();
    }
    for (const auto& [name, value] : request->responseHeaders()) {
        if (HasLineBreak(name) || HasLineBreak(value)) fuzz::Broken();
    }
    if (request->responseHeaders().size() > 200) fuzz::Broken();
    return 0;
}
