// LocalHttpServer: a real HTTP server (cpp-httplib) on 127.0.0.1 and a free port, run on its own
// thread for the length of a test. The test adds its routes to `server` before Start(); every
// request's path (as sent, still escaped) is recorded so a test can check what reached the server.
// FreePort() gives a port with nobody listening, for refused connections.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    httplib::Server server;

    ~LocalHttpServer() { Stop(); }

    // Binds and starts serving; the routes must be in place. Returns the base address.
    std::string Start() {
        // Recorded before the answer is written, so a client that has its answer sees the path.
        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            std::lock_guard lock(mutex);
            paths.push_back(request.target.empty() ? request.path : request.target);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // One request per connection: a kept-alive connection would hold Stop() for seconds.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return BaseUrl();
    }
    void Stop() {
        if (!thread.joinable()) return;
        server.stop();
        thread.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex);
        return paths;
    }
    int CountPath(const std::string& path) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& p : paths) n += p == path ? 1 : 0;
        return n;
    }

    // A port on 127.0.0.1 that nobody listens on: bound without listening, then let go.
    static int FreePort() {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        int free = 0;
        if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            free = ntohs(address.sin_port);
        ::close(probe);
        return free;
    }

    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> paths;
};
