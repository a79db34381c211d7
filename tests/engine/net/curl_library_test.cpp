// Opening libcurl on demand: a library that is absent or is not libcurl gives a reason and no
// table, so a web request can fail with it instead of calling through a null pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/curl_library.h"

namespace {

using engine::net::CurlLibrary;

TEST(CurlLibraryTest, RefusesWhatIsNotAUsableLibcurl) {
    struct Case {
        const char* fileName;
        const char* reason;
    };
    const Case cases[] = {
        {"libdrumfall-no-such-library.so.9", "could not be loaded"},
        {"libm.so.6", "curl_global_init is missing"},  // loads, but holds none of libcurl
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CurlLibrary::Open(c.fileName, error), nullptr) << c.fileName;
        EXPECT_NE(error.find(c.fileName), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(CurlLibraryTest, OpensTheInstalledLibcurl) {
    const auto* curl = CurlLibrary::Get();
    ASSERT_NE(curl, nullptr) << CurlLibrary::error();
    EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
    EXPECT_EQ(CurlLibrary::Get(), curl);
}

}  // namespace
