#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <exception>
#include <memory>

namespace eng {
namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurlGlobal() { static CurlGlobal global; }

size_t AppendBody(char* data, size_t size, size_t count, void* userdata) {
    static_cast<std::string*>(userdata)->append(data, size * count);
    return size * count;
}

// Lets the destructor abort a transfer that is waiting on a slow server.
int AbortIfStopping(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(userdata)->load() ? 1 : 0;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

}  // namespace

HttpClient::HttpClient() {
    EnsureCurlGlobal();
    worker = std::thread([this] { Work(); });
}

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
        delivering.swap(finished);
    }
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

int HttpClient::Pending() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(queue.size() + finished.size()) + inFlight;
}

void HttpClient::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        Request request = std::move(queue.front());
        queue.pop_front();
        ++inFlight;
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
    long timeoutMs = request.timeoutSeconds > 0 ? static_cast<long>(request.timeoutSeconds * 1000.0) : 30000L;

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, AbortIfStopping);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &aborting);

    CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) result.error = "timed out: " + result.error;
        return result;
    }
    if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP status " + std::to_string(result.status);
        return result;
    }
    result.ok = true;
    return result;
}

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
