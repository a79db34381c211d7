// catalogue-server: serves a catalogue folder over HTTP until stopped (Ctrl+C).
//   catalogue-server --port N [--folder DIR] [--host ADDRESS] [--delay SECONDS]
// The folder defaults to the sample beside this program's sources; port 0 picks a free one.
// The address served is printed on the first line, e.g. "serving http://127.0.0.1:8080".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/catalogue-server/catalogue_server.h"

#ifndef CATALOGUE_SAMPLE_DIR
#define CATALOGUE_SAMPLE_DIR "tools/catalogue-server/sample"
#endif

namespace {

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s --port N [--folder DIR] [--host ADDRESS] [--delay SECONDS]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = CATALOGUE_SAMPLE_DIR;
    std::string host = "127.0.0.1";
    int port = -1;
    double delay = 0.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(argv[0]);
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--port") {
            const long n = std::strtol(value, &end, 10);
            if (*end != '\0' || n < 0 || n > 65535) return Usage(argv[0]);
            port = static_cast<int>(n);
        } else if (arg == "--folder") {
            folder = value;
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--delay") {
            delay = std::strtod(value, &end);
            if (*end != '\0' || delay < 0.0 || delay > 600.0) return Usage(argv[0]);
        } else {
            return Usage(argv[0]);
        }
    }
    if (port < 0) return Usage(argv[0]);

    CatalogueServer server(folder);
    server.SetDelay(delay);
    if (server.Bind(host, port) < 0) {
        std::fprintf(stderr, "catalogue-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("serving http://%s:%d from %s\n", host.c_str(), server.port(), folder.c_str());
    std::fflush(stdout);
    server.Run();
    return 0;
}
