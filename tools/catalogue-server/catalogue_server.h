// CatalogueServer: a small HTTP server that plays the maker's catalogue service. From a folder:
//   GET /v2/games/<package>   the document <folder>/games/<package>.xml (application/xml), 404 if none
//   GET /<path>               the file <folder>/<path> (icons), 404 if none
// Package names are letters, digits, ".", "_" and "-" only; file paths cannot leave the folder.
// A delay can hold every answer back (a slow service). Every request's target, as it arrived
// (still percent-encoded), is recorded, so tests can count requests and check escaping.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class CatalogueServer {
public:
    explicit CatalogueServer(std::filesystem::path folder);
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    // Seconds every answer waits before it is sent (cut short by Stop).
    void SetDelay(double seconds) { delaySeconds = seconds; }

    // Binds to host:port (0 picks a free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); Bind first.
    void Run();
    // Bind and Run on a thread of the server's own; the base address, or empty when binding failed.
    std::string Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();

    std::vector<std::string> RequestedTargets() const;
    int CountRequests(const std::string& target) const;
    int port() const { return boundPort; }

    static bool IsPackageName(const std::string& name);

private:
    void AddRoutes();
    void Record(const std::string& target);

    std::filesystem::path folder;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopped;  // wakes answers held back by the delay
    bool stopping = false;
    std::vector<std::string> targets;
    double delaySeconds = 0.0;
    int boundPort = -1;
};
