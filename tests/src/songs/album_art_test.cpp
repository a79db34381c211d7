// Album art as players keep it: album.jpg (baseline or progressive), a PNG under a .jpg name, a
// large picture decoded smaller, and files that must give no picture without harm: not a JPEG,
// cut short, a header claiming a huge size, too many bytes.
#include "src/songs/album_art.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/log.h"
#include "tests/support/jpeg_file.h"

namespace fs = std::filesystem;

namespace {

class AlbumArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("drumfall-album-art-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Log::SetEcho(false);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return folder / name;
    }
    fs::path folder;
};

// The bytes of a JPEG with the size in its frame header replaced.
std::vector<std::uint8_t> ClaimingSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    for (size_t k = 2; k + 9 < jpeg.size(); ++k) {
        if (jpeg[k] == 0xFF && (jpeg[k + 1] == 0xC0 || jpeg[k + 1] == 0xC2)) {
            jpeg[k + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[k + 6] = static_cast<std::uint8_t>(height);
            jpeg[k + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[k + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

}  // namespace

TEST_F(AlbumArtTest, JpegPicturesAreReadAndLargeOnesDecodedSmaller) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int width, height;
    } cases[] = {
        {"album.jpg", JpegBytes(64, 48, 200, 30, 40), 64, 48},
        {"album.jpeg", JpegBytes(64, 48, 200, 30, 40, true), 64, 48},  // progressive
        {"big.jpg", JpegBytes(2048, 1536, 200, 30, 40), 1024, 768},    // the smallest scale of at least 512
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<engine::Image> image = AlbumArt::Read(Write(c.name, c.bytes));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        const std::uint32_t pixel = image->At(c.width / 2, c.height / 2);
        EXPECT_EQ(pixel >> 24, 0xFFu) << "opaque";
        EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 200, 6) << std::hex << pixel;
        EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 30, 6);
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 40, 6);
    }
    // A PNG named album.jpg is still a picture.
    engine::Image png(8, 4, 0xFF00FF00u);
    ASSERT_TRUE(png.WritePng(folder / "album.png"));
    fs::rename(folder / "album.png", folder / "really-png.jpg");
    const std::optional<engine::Image> named = AlbumArt::Read(folder / "really-png.jpg");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->width, 8);
}

TEST_F(AlbumArtTest, ABadFileLogsALineAndGivesNoPicture) {
    const std::vector<std::uint8_t> good = JpegBytes(64, 48, 10, 20, 30);
    const std::vector<std::uint8_t> notJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 'j', 'u', 'n', 'k'};
    const std::vector<std::uint8_t> header(good.begin(), good.begin() + 20);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"junk.jpg", notJpeg},
        {"header-only.jpg", header},
        {"huge.jpg", ClaimingSize(good, 60000, 60000)},
        {"wide.jpg", ClaimingSize(good, 5000, 10)},
        {"text.jpg", {'h', 'e', 'l', 'l', 'o'}},
        {"empty.jpg", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Clear();
        EXPECT_FALSE(AlbumArt::Read(Write(c.name, c.bytes)));
        EXPECT_FALSE(engine::Log::Entries().empty()) << "a line says why";
    }
    // Cut short after its header: whatever part decodes may be shown, nothing worse.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const std::optional<engine::Image> partial = AlbumArt::Read(Write("cut.jpg", cut));
    if (partial) {
        EXPECT_EQ(partial->width, 64);
    }
    // Too many bytes is refused before anything is read.
    std::ofstream(folder / "large.jpg", std::ios::binary).seekp(AlbumArt::MAX_BYTES + 1) << 'x';
    EXPECT_FALSE(AlbumArt::Read(folder / "large.jpg"));
    EXPECT_FALSE(AlbumArt::Read(folder / "missing.jpg"));
}
