// SPDX-License-Identifier: MIT
// The HTTP server over cpp-httplib: the one file that knows the library. The library parses the
// requests and writes the answers; this file bounds what a client may make it do.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http_server.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace lintrel {
namespace {

using Clock = std::chrono::steady_clock;

// A whole request, from its first byte to its last, comes within this or the connection is
// dropped: a client sending a byte a second holds a worker no longer.
constexpr auto kRequestTime = std::chrono::seconds(5);
// What a client may send on one connection: a request line and headers beyond it are cut off.
constexpr size_t kRequestBytes = 16 * 1024;
// Connections served at once, and those accepted while all are busy; beyond them a connection
// is closed at once.
constexpr size_t kWorkers = 8;
constexpr size_t kWaitingConnections = 64;

#ifdef _WIN32
int Poll(socket_t socket, short events, int milliseconds) {
  WSAPOLLFD entry{socket, events, 0};
  return WSAPoll(&entry, 1, milliseconds);
}
ssize_t Send(socket_t socket, const char* data, size_t size) {
  return send(socket, data, static_cast<int>(std::min<size_t>(size, INT32_MAX)), 0);
}
ssize_t Receive(socket_t socket, char* data, size_t size) {
  return recv(socket, data, static_cast<int>(std::min<size_t>(size, INT32_MAX)), 0);
}
void Close(socket_t socket) {
  shutdown(socket, SD_BOTH);
  closesocket(socket);
}
// Only the connection's own socket: another program cannot bind the same port beside it.
void SetListeningOptions(socket_t socket) {
  const BOOL yes = TRUE;
  setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
             sizeof yes);
}
std::string LastSocketError() {
  const DWORD code = static_cast<DWORD>(WSAGetLastError());
  char text[512] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     text, sizeof text, nullptr);
  std::string reason(text, length);
  reason.erase(reason.find_last_not_of(" .\r\n") + 1);
  // Wine has no texts for the socket errors; the likely ones are named here.
  if (reason.empty() && code == WSAEADDRINUSE) reason = "Address already in use";
  if (reason.empty() && code == WSAEADDRNOTAVAIL) reason = "Cannot assign requested address";
  if (reason.empty() && code == WSAEACCES) reason = "Permission denied";
  return reason.empty() ? "error " + std::to_string(code)
                        : reason + " (error " + std::to_string(code) + ")";
}
#else
int Poll(socket_t socket, short events, int milliseconds) {
  pollfd entry{socket, events, 0};
  return poll(&entry, 1, milliseconds);
}
ssize_t Send(socket_t socket, const char* data, size_t size) {
  // A client gone mid-answer is an error of this send, not a signal that ends the program.
  return send(socket, data, size, MSG_NOSIGNAL);
}
ssize_t Receive(socket_t socket, char* data, size_t size) { return recv(socket, data, size, 0); }
void Close(socket_t socket) {
  shutdown(socket, SHUT_RDWR);
  close(socket);
}
// The address may be bound again at once after a restart (connections in TIME_WAIT), but not by
// a second listener, as the library's SO_REUSEPORT would allow: a taken port is an error.
void SetListeningOptions(socket_t socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}
std::string LastSocketError() { return std::strerror(errno); }
#endif

// A connection as the library reads and writes it, with a deadline for all of it and a bound
// on what it reads.
class BoundedStream : public httplib::Stream {
 public:
  BoundedStream(socket_t socket, Clock::time_point deadline)
      : socket_(socket), deadline_(deadline) {}

  bool is_readable() const override { return Ready(POLLIN); }
  bool is_writable() const override { return Ready(POLLOUT); }

  // The library reads a request a byte at a time; this gives them from a buffer.
  ssize_t read(char* data, size_t size) override {
    if (next_ == filled_) {
      if (received_ >= kRequestBytes || !Ready(POLLIN)) return -1;
      const ssize_t count =
          Receive(socket_, buffer_, std::min(sizeof buffer_, kRequestBytes - received_));
      if (count <= 0) return count;
      received_ += static_cast<size_t>(count);
      next_ = 0;
      filled_ = static_cast<size_t>(count);
    }
    const size_t count = std::min(size, filled_ - next_);
    std::memcpy(data, buffer_ + next_, count);
    next_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* data, size_t size) override {
    if (!Ready(POLLOUT)) return -1;
    return Send(socket_, data, size);
  }

  // The program is not told who asks.
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip.clear();
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip.clear();
    port = 0;
  }
  socket_t socket() const override { return socket_; }

 private:
  bool Ready(short events) const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return left > 0 && Poll(socket_, events, static_cast<int>(left)) > 0;
  }

  socket_t socket_;
  Clock::time_point deadline_;
  size_t received_ = 0;
  char buffer_[4096];
  size_t next_ = 0;
  size_t filled_ = 0;
};

// Set on the accepting thread while it closes a connection there is no room for.
thread_local bool refusing = false;
// When the connection a worker serves was accepted: its time runs from then, so that those
// that waited long for a worker take little of its time.
thread_local Clock::time_point acceptedAt;

// The library's task queue with a bound on the connections that wait for a worker.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool() {
    for (size_t i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Work(); });
  }

  void enqueue(std::function<void()> task) override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (waiting_.size() < kWaitingConnections) {
        waiting_.push_back({std::move(task), Clock::now()});
        wake_.notify_one();
        return;
      }
    }
    refusing = true;
    task();
    refusing = false;
  }

  void shutdown() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

 private:
  void Work() {
    for (;;) {
      Waiting next;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        next = std::move(waiting_.front());
        waiting_.pop_front();
      }
      acceptedAt = next.acceptedAt;
      next.task();
    }
  }

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  struct Waiting {
    std::function<void()> task;
    Clock::time_point acceptedAt;
  };
  std::deque<Waiting> waiting_;
  bool stopping_ = false;
};

// The library's server, reading each connection through a BoundedStream, one request on it.
class BoundedServer : public httplib::Server {
 private:
  bool process_and_close_socket(socket_t socket) override {
    bool answered = false;
    if (!refusing) {
      BoundedStream stream(socket, acceptedAt + kRequestTime);
      bool closed = false;
      answered = process_request(stream, true, closed, nullptr);
    }
    Close(socket);
    return answered;
  }
};

class HttplibServer : public HttpServer {
 public:
  HttplibServer() {
    server_.new_task_queue = [] { return new BoundedPool; };
    server_.set_socket_options(SetListeningOptions);
    server_.set_read_timeout(kRequestTime);
    server_.set_write_timeout(kRequestTime);
  }

  bool Listen(const std::string& address, uint16_t port, std::string& error) override {
    // A numeric address only: no name is looked up.
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0) {
      error = "not an IPv4 or IPv6 address";
      return false;
    }
    freeaddrinfo(found);
    if (!server_.bind_to_port(address, port, AI_NUMERICHOST | AI_PASSIVE)) {
      error = LastSocketError();
      return false;
    }
    return true;
  }

  bool Serve(HttpHandler handler) override {
    server_.set_pre_routing_handler(
        [handler = std::move(handler)](const httplib::Request& request,
                                       httplib::Response& response) {
          const HttpAnswer answer =
              handler({request.method, request.path, request.get_header_value("Accept")});
          response.status = answer.status;
          if (!answer.allow.empty()) response.set_header("Allow", answer.allow);
          response.set_content(answer.body, answer.contentType.c_str());
          return httplib::Server::HandlerResponse::Handled;
        });
    return server_.listen_after_bind();
  }

 private:
  BoundedServer server_;
};

}  // namespace

std::unique_ptr<HttpServer> MakeHttpServer() { return std::make_unique<HttplibServer>(); }

}  // namespace lintrel
