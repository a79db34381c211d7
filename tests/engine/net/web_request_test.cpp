// Web requests against a real server on 127.0.0.1: answers with their status, headers and body,
// request headers, redirects and their limit, the size limit, the time limit, refused addresses
// and connections, and the URI escaping of paths.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/uri.h"
#include "engine/net/web_request.h"
#include "tests/support/local_http_server.h"

namespace {

using engine::net::HttpClient;
using engine::net::Uri;
using engine::net::WebRequest;
using Result = WebRequest::Result;

// Lets the transfer run (waiting on its socket) until it ends, for at most ten seconds.
bool Finish(WebRequest& request) {
    for (int i = 0; i < 500 && !request.isDone(); ++i) HttpClient::Wait(20);
    return request.isDone();
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Greeting", "hi");
            response.set_content("hello there", "text/plain");
        });
        s.Get("/accept", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Accept"), "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        s.Get("/server-error", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("<response><Promoted/></response>", "application/xml");
        });
        // Announces 100 bytes, sends 10, then closes the connection.
        s.Get("/short", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100, "application/xml", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("<response>", 10);
                return false;
            });
        });
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const int left = std::stoi(request.matches[1]);
            if (left == 0) {
                response.set_content("arrived", "text/plain");
            } else {
                response.set_redirect("/hop/" + std::to_string(left - 1));
            }
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(9 * 1024 * 1024, 'x'), "application/octet-stream");
        });
        // No announced length: the size limit has to be kept while the answer streams in.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                                      const std::string block(64 * 1024, 'y');
                                                      if (sent >= 9u * 1024u * 1024u || !sink.is_writable()) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      sent += block.size();
                                                      return sink.write(block.data(), block.size());
                                                  });
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            response.set_content("late", "text/plain");
        });
        server.Start();
    }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    LocalHttpServer server;
};

TEST_F(WebRequestTest, AnAnswerBringsItsStatusHeadersAndBody) {
    auto request = WebRequest::Get(Url("/hello"));
    EXPECT_FALSE(request->failedAtOnce());
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello there");
    EXPECT_EQ(request->bytes().size(), 11u);
    EXPECT_EQ(request->GetResponseHeader("x-greeting"), "hi");
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), "text/plain");
}

TEST_F(WebRequestTest, RequestHeadersReachTheServer) {
    auto request = WebRequest::Get(Url("/accept"), {{"Accept", "application/xml"}});
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->text(), "application/xml");
}

TEST_F(WebRequestTest, AHeaderWithALineBreakIsRefusedAtOnce) {
    auto request = WebRequest::Get(Url("/accept"), {{"Accept", "text/xml\r\nX-Evil: 1"}});
    EXPECT_TRUE(request->failedAtOnce());
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(server.CountPath("/accept"), 0);
}

// An error page or an answer cut short is not the document asked for: its text is empty, so a
// reader that parses what came back sees no document at all.
TEST_F(WebRequestTest, AFailedAnswerHasNoText) {
    const struct {
        const char* path;
        long status;
    } cases[] = {{"/missing", 404}, {"/server-error", 500}, {"/short", 200}};
    for (const auto& c : cases) {
        auto request = WebRequest::Get(Url(c.path));
        EXPECT_FALSE(request->failedAtOnce()) << c.path;
        ASSERT_TRUE(Finish(*request)) << c.path;
        EXPECT_EQ(request->result(), Result::ProtocolError) << c.path;
        EXPECT_EQ(request->responseCode(), c.status) << c.path;
        EXPECT_TRUE(request->text().empty()) << c.path << ": " << request->text();
        EXPECT_TRUE(request->bytes().empty()) << c.path;
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToFive) {
    struct Case {
        const char* path;
        Result result;
    };
    for (const Case& c : {Case{"/hop/5", Result::Success}, Case{"/hop/6", Result::ProtocolError}}) {
        auto request = WebRequest::Get(Url(c.path));
        ASSERT_TRUE(Finish(*request)) << c.path;
        EXPECT_EQ(request->result(), c.result) << c.path;
        if (c.result == Result::Success) {
            EXPECT_EQ(request->text(), "arrived");
        }
    }
}

TEST_F(WebRequestTest, AnswersOverEightMegabytesAreCutOffAsAnError) {
    for (const char* path : {"/big", "/big-chunked"}) {
        auto request = WebRequest::Get(Url(path));
        ASSERT_TRUE(Finish(*request)) << path;
        EXPECT_EQ(request->result(), Result::ProtocolError) << path;
        EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
        EXPECT_TRUE(request->text().empty()) << path;
    }
}

TEST_F(WebRequestTest, ATransferPastItsTimeLimitEndsWithAnError) {
    engine::net::RequestLimits limits;
    limits.timeoutSeconds = 0.2;
    auto request = WebRequest::Get(Url("/slow"), {}, limits);
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_FALSE(request->failedAtOnce());
}

TEST_F(WebRequestTest, AbortingEndsATransferThatIsStillRunning) {
    auto request = WebRequest::Get(Url("/slow"));
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isError());
    EXPECT_EQ(HttpClient::Running(), 0);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAddressesAreRequested) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "http://", "", "http://a b/"}) {
        auto request = WebRequest::Get(url);
        EXPECT_TRUE(request->failedAtOnce()) << url;
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_EQ(request->result(), Result::ConnectionError) << url;
    }
}

TEST_F(WebRequestTest, ARefusedConnectionIsAConnectionError) {
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::FreePort()) + "/x");
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_TRUE(request->text().empty());
}

TEST_F(WebRequestTest, AnEscapedPathReachesTheServerEscaped) {
    server.server.Get("/icons/my icon.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("png", "image/png");
    });
    auto request = WebRequest::Get(Url(Uri::EscapeUriString("/icons/my icon.png")));
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->text(), "png");
    EXPECT_EQ(server.CountPath("/icons/my%20icon.png"), 1);
}

TEST(UriTest, EscapingKeepsReservedCharactersAndEncodesTheRest) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"/icons/app.png", "/icons/app.png"},
        {"/a b/c d.png", "/a%20b/c%20d.png"},
        {"/q?x=1&y=a:b;c,d@e!f$g'h(i)j*k+l=m#n[o]", "/q?x=1&y=a:b;c,d@e!f$g'h(i)j*k+l=m#n[o]"},
        {"~under_score-dot.", "~under_score-dot."},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"tab\there\n", "tab%09here%0A"},
        {"100%", "100%25"},
        {"%2Fkept%20", "%2Fkept%20"},
        {"%zz", "%25zz"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Uri::EscapeUriString(c.in), c.out) << c.in;
}

// Whatever path a catalogue gives, the joined address stays on the icon host (as libcurl reads it).
TEST(UriTest, AJoinedPathCannotLeaveTheHost) {
    const char* paths[] = {"/icons/a.png", "icons/a.png", "@127.0.0.1:9/x", "//evil.example/x",
                           ":9/x", "\\evil.example\\x", "../../x", "?x#y", ""};
    for (const char* base : {"http://icons.example", "http://icons.example/", "https://icons.example:8443/res"}) {
        for (const char* path : paths) {
            const std::string joined = Uri::JoinPath(base, path);
            CURLU* url = curl_url();
            ASSERT_EQ(curl_url_set(url, CURLUPART_URL, joined.c_str(), 0), CURLUE_OK) << joined;
            char* host = nullptr;
            char* user = nullptr;
            EXPECT_EQ(curl_url_get(url, CURLUPART_HOST, &host, 0), CURLUE_OK) << joined;
            EXPECT_STREQ(host, "icons.example") << joined;
            EXPECT_NE(curl_url_get(url, CURLUPART_USER, &user, 0), CURLUE_OK) << joined;
            curl_free(host);
            curl_free(user);
            curl_url_cleanup(url);
        }
    }
    EXPECT_EQ(Uri::JoinPath("http://icons.example/", "/icons/a b.png"), "http://icons.example/icons/a%20b.png");
}

TEST(UriTest, WebUrlsNeedHttpOrHttpsAndAHost) {
    EXPECT_TRUE(Uri::IsWebUrl("http://example.com"));
    EXPECT_TRUE(Uri::IsWebUrl("HTTPS://example.com/a?b"));
    for (const char* url : {"https://", "https:///x", "mailto:a@b", "javascript:alert(1)", "http://a\nb", "x"})
        EXPECT_FALSE(Uri::IsWebUrl(url)) << url;
}

}  // namespace
