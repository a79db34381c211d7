// catalogue-icons: draws the sample catalogue's app icons from the game's own SVG art into PNG
// files, so the sample folder the server hands out has an icon behind every AppIcon it names.
//   catalogue-icons OUT_FOLDER SIZE ICON.svg=NAME.png...
// Exits 1 when a picture cannot be read, drawn or written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/image.h"
#include "engine/render/sprite.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER SIZE ICON.svg=NAME.png...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: size %s: expected 16 to 1024 pixels\n", argv[0], argv[2]);
        return 2;
    }
    std::filesystem::create_directories(out);
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "%s: %s: expected ICON.svg=NAME.png\n", argv[0], argv[i]);
            return 2;
        }
        const std::string source = pair.substr(0, equals), name = pair.substr(equals + 1);
        std::ifstream file(source, std::ios::binary);
        const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto sprite = svg.empty() ? nullptr : engine::Sprite::FromSvgText(name, svg);
        const engine::Image picture = sprite ? sprite->Rasterize(size, size) : engine::Image(0, 0);
        if (picture.width == 0 || !picture.WritePng(out / name)) {
            std::fprintf(stderr, "%s: %s could not be drawn into %s\n", argv[0], source.c_str(), (out / name).c_str());
            return 1;
        }
    }
    return 0;
}
