#include "engine/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "TestServer.h"

namespace eng {
namespace {

using test::TestServer;
using ::testing::HasSubstr;
using ::testing::Not;

// Posts and pumps like the frame loop until the result arrives (bounded to about 10 s).
std::optional<HttpResult> PostAndWait(HttpClient& client, const std::string& url, HttpForm form, double timeout = 5.0) {
    std::optional<HttpResult> result;
    client.Post(url, std::move(form), timeout, [&](const HttpResult& r) { result = r; });
    for (int frame = 0; frame < 1000 && !result; ++frame) {
        client.Pump();
        if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return result;
}

int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// Splits a raw request's urlencoded body back into its fields, the way a server would.
HttpForm ParseFormBody(const std::string& request) {
    std::string body = request.substr(request.find("\r\n\r\n") + 4);
    HttpForm form;
    size_t at = 0;
    while (at <= body.size() && !body.empty()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(at, end - at);
        size_t eq = pair.find('=');
        form.emplace_back(PercentDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1)));
        at = end + 1;
    }
    return form;
}

TEST(HttpClientPost, FieldsArriveExactlyAsGivenWithFormContentType) {
    TestServer server(200, "{\"ok\":true}");
    HttpClient client;
    const HttpForm form = {
        {"channel", "#qa-reports"},
        {"text", "a b&c=d"},
        {"plus+and%percent", "1+1=2 100%"},
        {"unicode", "Grüße, 世界 ✓"},
        {"empty", ""},
        {"lines", "first\nsecond\r\nthird"},
    };
    std::optional<HttpResult> result = PostAndWait(client, server.Url("/api/post-message"), form);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(result->body, "{\"ok\":true}");

    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    EXPECT_THAT(request, ::testing::StartsWith("POST /api/post-message HTTP/1.1\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    // Reserved characters are escaped, so they cannot split or join fields.
    EXPECT_THAT(request, HasSubstr("text=a%20b%26c%3Dd&"));
    EXPECT_EQ(ParseFormBody(request), form);
}

TEST(HttpClientPost, ErrorStatusFailsButKeepsStatusAndBody) {
    TestServer server(500, "internal trouble");
    HttpClient client;
    std::optional<HttpResult> result = PostAndWait(client, server.Url(), {{"a", "b"}});
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 500);
    EXPECT_THAT(result->error, HasSubstr("500"));
    EXPECT_EQ(result->body, "internal trouble");
}

TEST(HttpClientPost, RefusedConnectionFailsWithAMessage) {
    HttpClient client;
    std::string url = "http://127.0.0.1:" + std::to_string(TestServer::RefusingPort()) + "/hook";
    std::optional<HttpResult> result = PostAndWait(client, url, {{"a", "b"}});
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
}

TEST(HttpClientPost, ServerThatNeverAnswersTimesOut) {
    TestServer server(200, "", TestServer::Mode::Silent);
    HttpClient client;
    std::optional<HttpResult> result = PostAndWait(client, server.Url(), {{"a", "b"}}, 1.0);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_THAT(result->error, HasSubstr("timed out"));
}

TEST(HttpClientPost, UnsupportedSchemeFailsInsteadOfReadingFiles) {
    HttpClient client;
    std::optional<HttpResult> result = PostAndWait(client, "file:///etc/hostname", {{"a", "b"}});
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->error.empty());
}

TEST(HttpClientDelivery, ResultsReachCallbacksOnlyThroughPumpOnThePumpingThread) {
    TestServer server;
    HttpClient client;
    int calls = 0;
    std::thread::id callbackThread;
    client.Post(server.Url(), {{"n", "1"}}, 5.0, [&](const HttpResult&) { ++calls, callbackThread = std::this_thread::get_id(); });
    client.Post(server.Url(), {{"n", "2"}}, 5.0, [&](const HttpResult&) { ++calls; });
    for (int i = 0; i < 500 && server.Requests().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(calls, 0) << "callbacks must wait for Pump";

    for (int frame = 0; frame < 500 && calls < 2; ++frame) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(client.Pending(), 0);
    EXPECT_EQ(client.Pump(), 0);
}

TEST(HttpClientDelivery, ThrowingCallbackDoesNotLoseTheOtherResults) {
    TestServer server;
    HttpClient client;
    client.Post(server.Url(), {{"n", "1"}}, 5.0, [](const HttpResult&) { throw std::runtime_error("boom"); });
    std::optional<HttpResult> result = PostAndWait(client, server.Url(), {{"n", "2"}});
    EXPECT_TRUE(result);
    EXPECT_EQ(client.Pending(), 0);
}

TEST(HttpClientDelivery, DestroyingTheClientAbortsAndDropsWhatIsInFlight) {
    TestServer server(200, "", TestServer::Mode::Silent);
    bool called = false;
    {
        HttpClient client;
        client.Post(server.Url(), {{"a", "b"}}, 30.0, [&](const HttpResult&) { called = true; });
        for (int i = 0; i < 500 && server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(called);
}

TEST(HttpClientLogging, FailuresNameTheHostButNeverTheFieldsOrQuery) {
    TestServer server(500, "");
    HttpClient client;
    ::testing::internal::CaptureStderr();
    std::optional<HttpResult> result =
        PostAndWait(client, server.Url("/hook?token=query-secret"), {{"token", "field-secret"}, {"text", "hello"}});
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result);
    EXPECT_THAT(log, HasSubstr("127.0.0.1"));
    EXPECT_THAT(log, Not(HasSubstr("secret")));
    EXPECT_THAT(log, Not(HasSubstr("hello")));
}

TEST(HttpClientUrl, HostOfKeepsOnlyTheHost) {
    EXPECT_EQ(HttpClient::HostOf("https://chat.example.com/api/post?token=x"), "chat.example.com");
    EXPECT_EQ(HttpClient::HostOf("http://user:pw@127.0.0.1:8080/a"), "127.0.0.1");
    EXPECT_EQ(HttpClient::HostOf("not a url"), "");
}

}  // namespace
}  // namespace eng
