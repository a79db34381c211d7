// CatalogueServer: the routes and the serving thread.
#include "tools/catalogue-server/catalogue_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

// The flag tells a missing file from an empty one, since both return an empty string. Binary mode
// keeps image bytes unchanged on platforms that translate line endings.
std::string ReadFile(const std::filesystem::path& file, bool& found) {
    std::ifstream in(file, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream text;
    if (found) text << in.rdbuf();
    return text.str();
}

std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".xml") return "application/xml";
    return "application/octet-stream";
}

// The decoded path of a request, refused when any part of it could climb out of the folder.
bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path)) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace

CatalogueServer::CatalogueServer(std::filesystem::path root)
    : folder(std::move(root)), server(std::make_unique<httplib::Server>()) {
    // One request per connection: a client's kept-alive connection would otherwise hold Stop()
    // back until its idle time runs out.
    server->set_keep_alive_max_count(1);
    AddRoutes();
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// full type to delete it. Stop also joins the thread; destroying a joinable std::thread would end
// the program.
CatalogueServer::~CatalogueServer() { Stop(); }

bool CatalogueServer::IsPackageName(const std::string& name) {
    // With the leading dot refused here and slashes refused below, a name such as ".." fails and
    // an accepted one stays a single path component.
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void CatalogueServer::Record(const std::string& target) {
    std::lock_guard lock(mutex);
    targets.push_back(target);
}

void CatalogueServer::AddRoutes() {
    // Recorded before anything is answered, so a client holding its answer finds its request here.
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        Record(request.target);
        if (delaySeconds > 0.0) {
            std::unique_lock lock(mutex);
            // Waiting releases the mutex, so other requests can still be recorded during the
            // delay. The predicate ignores spurious wakes and returns at once if Stop has already
            // set the flag.
            stopped.wait_for(lock, std::chrono::duration<double>(delaySeconds), [this] { return stopping; });
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server->Get(R"(/v2/games/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string package = request.matches[1];
        bool found = false;
        std::string document;
        if (IsPackageName(package)) document = ReadFile(folder / "games" / (package + ".xml"), found);
        if (!found) {
            response.status = 404;
            response.set_content("no catalogue for this package\n", "text/plain");
            return;
        }
        response.set_content(document, "application/xml");
    });
    // httplib tries routes in the order they were added, so this catch-all must come after the
    // games route or it would take those requests too.
    server->Get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.matches[1];
        bool found = false;
        std::string bytes;
        if (IsSafeRelativePath(path)) bytes = ReadFile(folder / path, found);
        // Some platforms let an ifstream open a directory, so a successful open does not prove
        // there is a file to send.
        if (!found || std::filesystem::is_directory(folder / path)) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        response.set_content(bytes, ContentType(path).c_str());
    });
}

int CatalogueServer::Bind(const std::string& host, int port) {
    // bind_to_any_port returns the port it got, or a negative value on failure, while bind_to_port
    // returns only a bool, which is mapped here to the same convention.
    boundPort = port == 0 ? server->bind_to_any_port(host.c_str()) : (server->bind_to_port(host.c_str(), port) ? port : -1);
    return boundPort;
}

void CatalogueServer::Run() { server->listen_after_bind(); }

std::string CatalogueServer::Start(const std::string& host, int port) {
    // Returning before the thread is created leaves Stop with nothing to join.
    if (Bind(host, port) < 0) return {};
    thread = std::thread([this] { Run(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Uses boundPort because the port argument may be 0: if the system picks 49731, the address
    // ends in ":49731".
    return "http://" + host + ":" + std::to_string(boundPort);
}

// The order matters: answers held by the delay are woken first, otherwise the join could wait out
// their full delay. The flag is set under the mutex so that a handler about to wait cannot miss
// the wake-up. A second call, such as the destructor's after an explicit Stop, finds no thread
// left to join.
void CatalogueServer::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    stopped.notify_all();
    server->stop();
    if (thread.joinable()) thread.join();
}

std::vector<std::string> CatalogueServer::RequestedTargets() const {
    std::lock_guard lock(mutex);
    return targets;
}

int CatalogueServer::CountRequests(const std::string& target) const {
    std::lock_guard lock(mutex);
    int count = 0;
    // Compares the raw target, escapes and query included, so "/a%20b" is not counted for "/a b".
    for (const auto& t : targets) count += t == target ? 1 : 0;
    return count;
}
