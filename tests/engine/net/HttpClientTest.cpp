/*
 * Runs HttpClient against a local TestServer to pin what a caller may rely on. Post starts a
 * request in the background, and its result waits until Pump hands it to the callback on the
 * thread that calls Pump. Most tests go through PostAndWait, which plays the frame loop; the
 * delivery tests drive Pump themselves to check the timing. Further groups cover failures,
 * timeouts, size limits, logging and name lookup, where a resolver set by the test replaces the
 * real one.
 */
#include "engine/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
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
    // 1000 frames of 10 ms make the 10 s bound. The default timeout of 5 s is shorter, so a
    // timed-out request still comes back as a failed result; nullopt means that no callback ran at
    // all.
    for (int frame = 0; frame < 1000 && !result; ++frame) {
        client.Pump();
        if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return result;
}

// Expects a valid hex digit. Digits sort before letters in ASCII, and | 0x20 turns upper case into
// lower case: 'B' becomes 'b', which gives 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the percent sign; a cut-off escape such as "%4" at the end is
        // copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            // In form encoding a bare plus stands for a space, so a real plus has to arrive as
            // %2B.
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// Splits a raw request's urlencoded body back into its fields, the way a server would.
HttpForm ParseFormBody(const std::string& request) {
    // The body starts after the blank line that ends the head, so the request must contain that
    // line.
    std::string body = request.substr(request.find("\r\n\r\n") + 4);
    HttpForm form;
    size_t at = 0;
    // An empty body gives an empty form. Otherwise the last pair sets at to size + 1, which ends
    // the loop, while a trailing '&' leaves at equal to size and adds one empty field.
    while (at <= body.size() && !body.empty()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(at, end - at);
        size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped '&' or '=' inside a value cannot be taken
        // for a separator. A pair without '=' becomes a name with an empty value.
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
    // The round trip compares the fields in order, including the empty value and the mixed line
    // endings.
    EXPECT_EQ(ParseFormBody(request), form);
}

// An HTTP error is a failure, yet the server did answer, so status and body stay available to the
// caller.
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
    // Status 0 means that no HTTP response arrived, which tells this case apart from an error
    // status.
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
}

TEST(HttpClientPost, ServerThatNeverAnswersTimesOut) {
    TestServer server(200, "", TestServer::Mode::Silent);
    HttpClient client;
    // One second is well inside the 10 s that PostAndWait allows, so the client's own timeout must
    // end the request.
    std::optional<HttpResult> result = PostAndWait(client, server.Url(), {{"a", "b"}}, 1.0);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_THAT(result->error, HasSubstr("timed out"));
}

// The path names a file that exists on many Linux systems, so a client that accepted file URLs
// could succeed here.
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
    // Neither this nor calls is locked: the test relies on the callbacks running inside Pump on
    // this thread.
    std::thread::id callbackThread;
    client.Post(server.Url(), {{"n", "1"}}, 5.0, [&](const HttpResult&) { ++calls, callbackThread = std::this_thread::get_id(); });
    client.Post(server.Url(), {{"n", "2"}}, 5.0, [&](const HttpResult&) { ++calls; });
    // Waits on the server instead of pumping, so both requests have been sent while the client has
    // had no chance to deliver.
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
    // With nothing left to deliver, a further Pump returns 0 and runs no callback a second time.
    EXPECT_EQ(client.Pump(), 0);
}

TEST(HttpClientDelivery, ThrowingCallbackDoesNotLoseTheOtherResults) {
    TestServer server;
    HttpClient client;
    // PostAndWait does not catch exceptions, so one that escaped Pump would fail this test.
    // Pending must also drop to 0, which shows that the result whose callback threw is not kept.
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
        // Waits until the server has read the request, so the client is destroyed during a running
        // transfer and not before it starts. The 30 s timeout keeps the request from ending by
        // itself first.
        for (int i = 0; i < 500 && server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(called);
}

TEST(HttpClientLogging, FailuresNameTheHostButNeverTheFieldsOrQuery) {
    TestServer server(500, "");
    HttpClient client;
    ::testing::internal::CaptureStderr();
    // Both the query and the field value contain "secret", so a single search of the log covers
    // both.
    std::optional<HttpResult> result =
        PostAndWait(client, server.Url("/hook?token=query-secret"), {{"token", "field-secret"}, {"text", "hello"}});
    // Capturing ends before the first ASSERT, since an early return would leave stderr redirected
    // for later tests.
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result);
    EXPECT_THAT(log, HasSubstr("127.0.0.1"));
    EXPECT_THAT(log, Not(HasSubstr("secret")));
    EXPECT_THAT(log, Not(HasSubstr("hello")));
}

// Timeouts the old millisecond cast turned into "no limit at all" (zero) or into undefined values.
TEST(HttpClientTimeouts, TinyTimeoutsStillTimeOutAndHugeOrMeaninglessOnesStillWork) {
    TestServer silent(200, "", TestServer::Mode::Silent);
    // Both values are below one millisecond: 0.0004 s is 0.4 ms, which a cast to whole
    // milliseconds cuts to 0.
    for (double tiny : {1e-9, 0.0004}) {
        HttpClient client;
        std::optional<HttpResult> result = PostAndWait(client, silent.Url(), {{"a", "b"}}, tiny);
        ASSERT_TRUE(result) << tiny << " s never ended";
        EXPECT_FALSE(result->ok) << tiny;
        EXPECT_THAT(result->error, HasSubstr("timed out")) << tiny;
    }
    TestServer server(200, "fine");
    // 1e18 s is 1e21 ms, more than a 64-bit integer holds, and NaN has no integer value at all.
    // None of these, nor zero or a negative value, may stop a request that is answered promptly.
    for (double odd : {1e300, 1e18, std::numeric_limits<double>::infinity(), std::nan(""), 0.0, -5.0}) {
        HttpClient client;
        std::optional<HttpResult> result = PostAndWait(client, server.Url(), {{"a", "b"}}, odd);
        ASSERT_TRUE(result) << odd;
        EXPECT_TRUE(result->ok) << odd << ": " << result->error;
        EXPECT_EQ(result->body, "fine") << odd;
    }
}

TEST(HttpClientLimits, AResponseBeyondTheLimitFailsWithoutBeingKept) {
    struct Case {
        TestServer::Mode mode;
        const char* what;
    };
    // The first case can only be caught by counting bytes as they arrive; the second announces its
    // size, which is also above the largest signed 32-bit number, 2147483647.
    for (Case c : {Case{TestServer::Mode::Endless, "a body without a length"}, Case{TestServer::Mode::HugeDeclared, "3 GB announced"}}) {
        TestServer server(200, "", c.mode);
        HttpClient client;
        client.SetMaxResponseBytes(64 * 1024);
        std::optional<HttpResult> result = PostAndWait(client, server.Url(), {{"a", "b"}});
        ASSERT_TRUE(result) << c.what;
        EXPECT_FALSE(result->ok) << c.what;
        EXPECT_THAT(result->error, HasSubstr("larger than 65536 bytes")) << c.what;
        // What arrived before the limit was hit is dropped, so a caller cannot mistake it for a
        // whole body.
        EXPECT_TRUE(result->body.empty()) << c.what;
    }
    // A body exactly at the limit is whole and fine.
    TestServer exact(200, std::string(64 * 1024, 'q'));
    HttpClient client;
    client.SetMaxResponseBytes(64 * 1024);
    std::optional<HttpResult> result = PostAndWait(client, exact.Url(), {{"a", "b"}});
    ASSERT_TRUE(result);
    // The limit is inclusive: 65536 bytes pass when the limit is 65536.
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->body.size(), 64u * 1024);
}

// A lookup that stays blocked until the test lets it go, like a name server that never answers.
struct StuckLookup {
    // Guards both flags, which the lookup and the test use from different threads.
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    bool entered = false;
    void Release() {
        std::lock_guard lock(mutex);
        // Stays set, so a lookup that reaches the gate after the release passes straight through.
        released = true;
        cv.notify_all();
    }
};

HttpResolver Stuck(std::shared_ptr<StuckLookup> gate) {
    // Holds the gate by shared_ptr because a stuck lookup may outlive the client that started it,
    // and it still needs the mutex when it wakes.
    return [gate](const std::string&) {
        std::unique_lock lock(gate->mutex);
        gate->entered = true;
        // The condition covers spurious wakeups and a release that came before the wait began.
        gate->cv.wait(lock, [&] { return gate->released; });
        return std::vector<std::string>{};
    };
}

TEST(HttpClientResolver, ANameThatNeverResolvesTimesOutAndDoesNotHoldTheClientsDestruction) {
    auto gate = std::make_shared<StuckLookup>();
    {
        HttpClient client;
        client.SetResolver(Stuck(gate));
        std::optional<HttpResult> result = PostAndWait(client, "http://scores.example.invalid/hook", {{"a", "b"}}, 0.3);
        ASSERT_TRUE(result) << "the result must come while the lookup is still stuck";
        EXPECT_FALSE(result->ok);
        EXPECT_THAT(result->error, HasSubstr("timed out"));
    }
    // Destroyed during a lookup with a long timeout: the destructor returns without waiting for it.
    auto client = std::make_unique<HttpClient>();
    client->SetResolver(Stuck(gate));
    bool called = false;
    client->Post("http://scores.example.invalid/hook", {{"a", "b"}}, 120.0, [&](const HttpResult&) { called = true; });
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard lock(gate->mutex);
            if (gate->entered) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Destruction runs on another thread so that the test can give up waiting after 20 s. That is
    // far below the request's 120 s timeout, so a destructor that sat out the request would be
    // noticed.
    auto destroyed = std::async(std::launch::async, [&] { client.reset(); });
    bool returned = destroyed.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Release has to come before destroyed.wait(), or a destructor that does wait for the lookup
    // would hang the test instead of failing it.
    gate->Release();
    EXPECT_TRUE(returned) << "the destructor waited for the stuck lookup";
    destroyed.wait();
    EXPECT_FALSE(called);
}

TEST(HttpClientResolver, ANameIsConnectedToTheAddressItsLookupGave) {
    TestServer server(200, "by name");
    HttpClient client;
    std::vector<std::string> asked;
    client.SetResolver([&](const std::string& host) {
        asked.push_back(host);
        return std::vector<std::string>{"127.0.0.1"};
    });
    std::string url = server.Url();
    // Swaps only the nine characters of the address, so the server's port stays in the URL.
    url.replace(url.find("127.0.0.1"), 9, "scores.game.test");
    std::optional<HttpResult> result = PostAndWait(client, url, {{"a", "b"}});
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->body, "by name");
    // The resolver is asked once, with the bare host name and no port.
    EXPECT_EQ(asked, std::vector<std::string>{"scores.game.test"});
    ASSERT_EQ(server.Requests().size(), 1u);
    // The connection goes to the looked-up address, but the server must still see the name from
    // the URL.
    EXPECT_THAT(server.Requests()[0], HasSubstr("Host: scores.game.test"));
}

TEST(HttpClientUrl, HostOfKeepsOnlyTheHost) {
    EXPECT_EQ(HttpClient::HostOf("https://chat.example.com/api/post?token=x"), "chat.example.com");
    // User name, password and port are all cut away, which matters because the host is what
    // failures put in the log.
    EXPECT_EQ(HttpClient::HostOf("http://user:pw@127.0.0.1:8080/a"), "127.0.0.1");
    EXPECT_EQ(HttpClient::HostOf("not a url"), "");
}

}  // namespace
}  // namespace eng
