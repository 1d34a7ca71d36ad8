// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lintrel {

// What the program is told of a request: nothing else of it reaches the program, and its body
// is never read.
struct HttpRequest {
  std::string method;  // "GET"
  std::string path;    // "/metrics", without the query
  std::string accept;  // the Accept header, "" without one
};

struct HttpAnswer {
  int status = 200;
  std::string contentType;
  std::string allow;  // the Allow header of a 405, "" for none
  std::string body;
};

using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

// A small HTTP/1.1 server for a page or two, safe to face any client: a request line and
// headers of bounded size, a whole request within a few seconds however slowly it comes (else
// the connection is dropped), one request per connection, a bounded number of connections
// served at once and waiting (those beyond are closed unanswered).
class HttpServer {
 public:
  virtual ~HttpServer() = default;

  // Binds to the numeric IPv4 or IPv6 address and port and listens there. False, with the
  // system's reason in `error`, when that cannot be done (the port is taken, the address is not
  // this machine's).
  virtual bool Listen(const std::string& address, uint16_t port, std::string& error) = 0;

  // Answers every request with the handler, called from several threads at once, until the
  // process ends. False when the listening socket failed.
  virtual bool Serve(HttpHandler handler) = 0;
};

std::unique_ptr<HttpServer> MakeHttpServer();

}  // namespace lintrel
