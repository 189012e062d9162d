// HttpClient posts HTML forms (application/x-www-form-urlencoded) over HTTP or HTTPS and hands
// the response back to the game thread. Post() only queues the request; a worker thread sends
// requests one at a time, and each result waits until the game calls Pump() from its frame loop,
// which runs the callbacks on the calling thread. So callbacks may touch game state freely.
//
// TLS certificates and host names are always verified. Every request has a timeout. Field values
// often carry tokens, so nothing here ever logs them; failures are logged with the URL's host only.
// Destroying the client aborts the request in flight and drops undelivered results, without
// waiting for a host name lookup that does not answer.
//
// A timeout covers the whole request, the host name lookup included; a timeout that is not a
// positive number means the default, one below a millisecond means a millisecond. A response
// larger than the client's limit fails rather than being kept whole.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

struct HttpResult {
    bool ok = false;    // the transfer succeeded and the status is 2xx
    long status = 0;    // HTTP status, 0 when no response arrived
    std::string error;  // why it failed; empty when ok
    std::string body;   // response body, also for error statuses
};

using HttpForm = std::vector<std::pair<std::string, std::string>>;
using HttpCallback = std::function<void(const HttpResult&)>;
// Looks up a host name: its addresses as text (IPv6 in brackets), empty when it has none.
using HttpResolver = std::function<std::vector<std::string>(const std::string& host)>;

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a form post; `callback` runs during a later Pump().
    void Post(const std::string& url, HttpForm form, double timeoutSeconds, HttpCallback callback);
    // Delivers every finished result to its callback on this thread; returns how many.
    int Pump();
    // Requests queued, in flight or finished but not yet pumped.
    int Pending() const;

    static constexpr double kDefaultTimeoutSeconds = 30;
    static constexpr size_t kDefaultMaxResponseBytes = size_t{1} << 20;
    // The largest response body kept; a larger one fails the request. Applies to later transfers.
    void SetMaxResponseBytes(size_t bytes) { maxResponseBytes.store(bytes); }
    // Replaces the system's host name lookup (getaddrinfo) for later transfers.
    void SetResolver(HttpResolver resolver);
    // The transfer limit for a request's timeout, in whole milliseconds, at least one.
    static long TimeoutMs(double seconds);

    // Percent-encodes a form the way it is sent: key=value pairs joined by '&'.
    static std::string EncodeForm(const HttpForm& form);
    // The host part of `url`, or "" when it cannot be parsed; the only part of a URL we log.
    static std::string HostOf(const std::string& url);

private:
    struct Request {
        std::string url;
        HttpForm form;
        double timeoutSeconds;
        HttpCallback callback;
    };
    struct Finished {
        HttpCallback callback;
        HttpResult result;
    };

    void Work();
    HttpResult Send(const Request& request);
    // Resolves `host` before the deadline in a thread of its own that is left behind if it never
    // answers; false with the reason otherwise.
    bool Resolve(const std::string& host, std::chrono::steady_clock::time_point deadline, std::vector<std::string>& out,
                 std::string& error);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    std::vector<Finished> finished;
    std::vector<Finished> delivering;  // reused by Pump so it does not allocate each frame
    int inFlight = 0;
    bool pumping = false;  // game thread only
    bool stopping = false;
    std::atomic<bool> aborting{false};  // read by the transfer's progress callback
    std::atomic<size_t> maxResponseBytes{kDefaultMaxResponseBytes};
    HttpResolver resolver;  // guarded by mutex
    std::thread worker;
};

}  // namespace eng
