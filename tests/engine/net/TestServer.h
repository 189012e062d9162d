// A one-connection-at-a-time HTTP server on 127.0.0.1 for the client tests. It records each
// request it reads and answers with a fixed status, or, when told to stay silent, holds the
// connection open without answering so the client's timeout fires, or streams a body that never
// ends (with no length, or with a length of 3 GB declared up front) until the client hangs up. It stops by itself when
// destroyed and never waits longer than a few seconds for anything.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {

class TestServer {
public:
    enum class Mode { Respond, Silent, Endless, HugeDeclared };

    explicit TestServer(int status = 200, std::string body = "ok", Mode mode = Mode::Respond)
        : status(status), responseBody(std::move(body)), mode(mode) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener, 4);
        socklen_t length = sizeof addr;
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length);
        port = ntohs(addr.sin_port);
        thread = std::thread([this] { Serve(); });
    }

    ~TestServer() {
        stop.store(true);
        thread.join();
        close(listener);
    }

    std::string Url(const std::string& path = "/hook") const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Raw requests received so far (head and body).
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex);
        return requests;
    }

    // A port on which nothing listens: bound once to get a free number, then released.
    static int RefusingPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length);
        close(s);
        return ntohs(addr.sin_port);
    }

private:
    static constexpr auto kMaxLifetime = std::chrono::seconds(20);

    bool Readable(int fd) const {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 20) > 0;
    }

    void Serve() {
        auto deadline = std::chrono::steady_clock::now() + kMaxLifetime;
        while (!stop.load() && std::chrono::steady_clock::now() < deadline) {
            if (!Readable(listener)) continue;
            int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) continue;
            Handle(connection, deadline);
            close(connection);
        }
    }

    void Handle(int connection, std::chrono::steady_clock::time_point deadline) {
        std::string data;
        size_t expected = std::string::npos;
        char buffer[4096];
        while (!stop.load() && std::chrono::steady_clock::now() < deadline && data.size() < expected) {
            if (!Readable(connection)) continue;
            ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            data.append(buffer, static_cast<size_t>(n));
            size_t headEnd = data.find("\r\n\r\n");
            if (expected == std::string::npos && headEnd != std::string::npos) {
                size_t at = data.find("Content-Length:");
                size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 15));
                expected = headEnd + 4 + length;
            }
        }
        {
            std::lock_guard lock(mutex);
            requests.push_back(data);
        }
        if (mode == Mode::Silent) {
            // Hold the line until the client gives up or the test ends.
            while (!stop.load() && std::chrono::steady_clock::now() < deadline) {
                if (Readable(connection) && recv(connection, buffer, sizeof buffer, 0) <= 0) return;
            }
            return;
        }
        if (mode == Mode::Endless || mode == Mode::HugeDeclared) {
            std::string head = std::string("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n") +
                               (mode == Mode::HugeDeclared ? "Content-Length: 3000000000\r\n" : "") + "Connection: close\r\n\r\n";
            send(connection, head.data(), head.size(), MSG_NOSIGNAL);
            std::string chunk(65536, 'z');
            while (!stop.load() && std::chrono::steady_clock::now() < deadline) {
                pollfd p{connection, POLLOUT, 0};
                if (poll(&p, 1, 20) <= 0) continue;
                if (send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN) return;
            }
            return;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
                            std::to_string(responseBody.size()) + "\r\nConnection: close\r\n\r\n" + responseBody;
        send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int status;
    std::string responseBody;
    Mode mode;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::thread thread;
};

}  // namespace eng::test
