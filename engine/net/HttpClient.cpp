/*
 * Carries form posts from the game thread to a single worker thread and their results back. Post
 * fills `queue`, Work takes requests from it in order and runs Send without holding the mutex, and
 * Pump swaps the `finished` list out and runs the callbacks. Send resolves the host name itself in
 * a detached thread, then gives the addresses to libcurl, so one deadline covers both steps. The
 * mutex guards the lists, the in-flight count, `stopping` and the resolver, while `aborting` is
 * atomic because waits and transfers poll it without that lock.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>

namespace eng {
namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

// The function-local static runs curl_global_init once, even when several threads arrive together,
// and the matching cleanup runs at program exit.
void EnsureCurlGlobal() { static CurlGlobal global; }

struct Body {
    std::string* text;
    size_t limit;
    bool tooLarge = false;
};

// libcurl may call this many times per response. Subtracting the smaller of limit and current size
// keeps the unsigned room from wrapping below zero: with a limit of 10 and 8 bytes held, the room
// is 2, so a chunk of 3 is refused. The flag lets Send tell this refusal from other write errors.
size_t AppendBody(char* data, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<Body*>(userdata);
    size_t n = size * count;
    if (n > body->limit - std::min(body->limit, body->text->size())) {
        body->tooLarge = true;
        return 0;  // stops the transfer
    }
    body->text->append(data, n);
    return n;
}

std::vector<std::string> SystemResolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<std::string> out;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return out;
    for (addrinfo* a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        std::string address;
        if (a->ai_family == AF_INET && inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text))
            address = text;
        else if (a->ai_family == AF_INET6 && inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr, text, sizeof text))
            address = std::string("[") + text + "]";
        // Keeps the system's order of preference while dropping repeats.
        if (!address.empty() && std::find(out.begin(), out.end(), address) == out.end()) out.push_back(address);
    }
    freeaddrinfo(found);
    return out;
}

// True when no lookup is needed: an empty host, a bracketed IPv6 address or a dotted IPv4 one. The
// buffer has room for the larger IPv6 form, though only IPv4 is parsed into it.
bool IsAddressLiteral(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return host.empty() || host.front() == '[' || inet_pton(AF_INET, host.c_str(), buffer) == 1;
}

// A lookup's result, shared with its thread so the thread may outlive the request and the client.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<std::string> addresses;
    std::string error;
};

// Lets the destructor abort a transfer that is waiting on a slow server.
int AbortIfStopping(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl end the transfer.
    return static_cast<const std::atomic<bool>*>(userdata)->load() ? 1 : 0;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

}  // namespace

HttpClient::HttpClient() : resolver(SystemResolve) {
    EnsureCurlGlobal();
    // Started in the body, once every member is constructed, because Work uses the mutex, the
    // queue and the resolver at once.
    worker = std::thread([this] { Work(); });
}

void HttpClient::SetResolver(HttpResolver r) {
    std::lock_guard lock(mutex);
    // An empty function restores the system lookup, so `resolver` can always be called.
    resolver = r ? std::move(r) : HttpResolver(SystemResolve);
}

long HttpClient::TimeoutMs(double seconds) {
    if (!(seconds > 0)) seconds = kDefaultTimeoutSeconds;  // also NaN
    double ms = std::ceil(seconds * 1000.0);               // 0.3 ms is one, never zero (no limit at all)
    // Beyond a few weeks no request is meant to wait; the cap keeps the cast defined.
    return ms >= static_cast<double>(INT_MAX) ? static_cast<long>(INT_MAX) : std::max(1L, static_cast<long>(ms));
}

// Runs the lookup on a detached thread and waits for it until the deadline. That thread holds only
// copies and a shared Lookup, never `this`, so a late answer is written to memory that it still
// co-owns.
bool HttpClient::Resolve(const std::string& host, std::chrono::steady_clock::time_point deadline, std::vector<std::string>& out,
                         std::string& error) {
    HttpResolver lookupFunction;
    {
        std::lock_guard lock(mutex);
        // Copied so that the lookup runs without the client's mutex and a SetResolver call
        // meanwhile cannot change the function in use.
        lookupFunction = resolver;
    }
    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, lookupFunction, host] {
            std::vector<std::string> addresses;
            std::string why;
            // An exception leaving a thread's function would terminate the program, so it becomes
            // the error text instead.
            try {
                addresses = lookupFunction(host);
            } catch (const std::exception& e) {
                why = e.what();
            } catch (...) {
                why = "the lookup failed";
            }
            std::lock_guard lock(lookup->mutex);
            lookup->addresses = std::move(addresses);
            lookup->error = std::move(why);
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        error = "cannot start the host name lookup";
        return false;
    }
    std::unique_lock lock(lookup->mutex);
    // Short waits, so that a client being destroyed does not sit out the whole timeout.
    while (!lookup->finished && !aborting.load() && std::chrono::steady_clock::now() < deadline)
        lookup->done.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
    // Tests the result before the reason for waking, so an answer that arrives just at the
    // deadline still counts.
    if (!lookup->finished) {
        error = aborting.load() ? "aborted" : "timed out: resolving the host name took too long";
        return false;
    }
    if (lookup->addresses.empty()) {
        error = "cannot resolve the host name" + (lookup->error.empty() ? std::string() : ": " + lookup->error);
        return false;
    }
    out = lookup->addresses;
    return true;
}

// `stopping` is set under the mutex so that the worker cannot miss the wake-up between testing its
// condition and going to sleep. `aborting` then ends a lookup wait or a transfer in progress, and
// the join keeps the members alive until Work has returned.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    aborting.store(true);
    wake.notify_all();
    worker.join();
}

void HttpClient::Post(const std::string& url, HttpForm form, double timeoutSeconds, HttpCallback callback) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(Request{url, std::move(form), timeoutSeconds, std::move(callback)});
    }
    wake.notify_one();
}

int HttpClient::Pump() {
    if (pumping) return 0;  // a callback that pumps again must not disturb the batch being delivered
    pumping = true;
    {
        std::lock_guard lock(mutex);
        // The swap keeps the lock short and lets callbacks call Post without deadlock. Results
        // that finish during delivery go into the emptied list and wait for the next Pump.
        delivering.swap(finished);
    }
    // Counts results without a callback too.
    int count = static_cast<int>(delivering.size());
    for (Finished& item : delivering) {
        if (!item.callback) continue;
        // One failing callback must neither lose the other results nor wedge the client.
        try {
            item.callback(item.result);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[net] a response callback threw: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "[net] a response callback threw\n");
        }
    }
    delivering.clear();
    pumping = false;
    return count;
}

// Work moves a request from queue to in flight, and from there to finished, each under one hold of
// the mutex, so the sum neither misses nor doubles it. A batch that Pump is delivering is no
// longer counted.
int HttpClient::Pending() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(queue.size() + finished.size()) + inFlight;
}

void HttpClient::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Checked before the queue, so requests still waiting at shutdown are dropped unsent.
        if (stopping) return;
        Request request = std::move(queue.front());
        queue.pop_front();
        ++inFlight;
        // Released for the whole transfer; otherwise Post, Pump and Pending would block the game
        // thread on the network.
        lock.unlock();
        HttpResult result = Send(request);
        if (!result.ok && !aborting.load()) {
            std::string host = HostOf(request.url);
            std::fprintf(stderr, "[net] POST to %s failed: %s\n", host.empty() ? "(unparsable URL)" : host.c_str(),
                         result.error.c_str());
        }
        lock.lock();
        --inFlight;
        finished.push_back(Finished{std::move(request.callback), std::move(result)});
    }
}

// Performs one request on the worker thread. Each failure returns with `ok` false and an error
// text; only a completed transfer with a 2xx status reaches the end.
HttpResult HttpClient::Send(const Request& request) {
    HttpResult result;
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = "cannot create a transfer";
        return result;
    }
    std::string body = EncodeForm(request.form);
    CurlList headers(curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"), curl_slist_free_all);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Fixed before the lookup, so time spent resolving is taken from the transfer's share.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs(request.timeoutSeconds));

    // The name lookup runs here rather than inside the transfer, where a resolver that never
    // answers would hold the transfer (and its cleanup) past the timeout.
    CurlList resolved(nullptr, curl_slist_free_all);
    {
        std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
        char* host = nullptr;
        char* port = nullptr;
        // Asking for the default port yields 443 for an https URL that names none, which the
        // resolve entry below needs. A URL that fails here skips the lookup and is left to the
        // transfer.
        if (parsed && curl_url_set(parsed.get(), CURLUPART_URL, request.url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && !IsAddressLiteral(host)) {
            std::vector<std::string> addresses;
            std::string why;
            if (!Resolve(host, deadline, addresses, why)) {
                curl_free(host);
                curl_free(port);
                result.error = why;
                return result;
            }
            // Builds libcurl's host:port:address,address form, for example host:443:first,second.
            // The host stays in the URL, so certificate checks still use the name rather than the
            // address.
            std::string entry = std::string(host) + ":" + port + ":";
            for (size_t i = 0; i < addresses.size(); ++i) entry += (i ? "," : "") + addresses[i];
            resolved.reset(curl_slist_append(nullptr, entry.c_str()));
        }
        curl_free(host);
        curl_free(port);
    }
    // What remains of the deadline: a 30 second timeout after a 2 second lookup leaves about 28000
    // ms. The floor of 1 matters because libcurl reads 0 as no limit.
    long timeoutMs = std::max(1L, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       deadline - std::chrono::steady_clock::now()).count()));
    // Read once, so the header check, the body check and the error message agree even if the limit
    // changes during the transfer.
    size_t limit = maxResponseBytes.load();
    Body received{&result.body, limit};

    CURL* h = curl.get();
    if (resolved) curl_easy_setopt(h, CURLOPT_RESOLVE, resolved.get());
    // Rejects a response early when its declared length is too large; AppendBody covers those that
    // declare none. The clamp keeps a huge limit from turning negative in the signed type.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<size_t>(limit, static_cast<size_t>(std::numeric_limits<curl_off_t>::max()))));
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    // libcurl's own connect limit is 300 seconds, which would cut a longer timeout short.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
    // Progress callbacks are off by default, and without them `aborting` would not be polled.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, AbortIfStopping);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &aborting);

    CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    // Comes before the general error check, since a refused chunk also surfaces as a write error
    // with a less useful message. The partial body is discarded.
    if (received.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.body.clear();
        result.error = "the response is larger than " + std::to_string(limit) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) result.error = "timed out: " + result.error;
        return result;
    }
    // Redirects are not followed, so a 302 fails here too, with its status and body kept.
    if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP status " + std::to_string(result.status);
        return result;
    }
    result.ok = true;
    return result;
}

// Escapes keys and values separately, so a separator inside a value cannot split the form: the
// pairs (a, "b c") and (d, "e&f") become a=b%20c&d=e%26f. It can be called without a client, hence
// the global setup.
std::string HttpClient::EncodeForm(const HttpForm& form) {
    EnsureCurlGlobal();
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    std::string out;
    auto append = [&](const std::string& text) {
        char* escaped = curl_easy_escape(curl.get(), text.data(), static_cast<int>(text.size()));
        if (escaped) out += escaped;
        curl_free(escaped);
    };
    for (size_t i = 0; i < form.size(); ++i) {
        if (i > 0) out += '&';
        append(form[i].first);
        out += '=';
        append(form[i].second);
    }
    return out;
}

// Leaves out user name, path and query, which may hold private values.
std::string HttpClient::HostOf(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "";
    char* host = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return "";
    std::string result = host ? host : "";
    curl_free(host);
    return result;
}

}  // namespace eng
