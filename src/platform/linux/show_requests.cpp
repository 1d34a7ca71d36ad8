// SPDX-License-Identifier: MIT
#include "platform/linux/show_requests.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/linux/runtime_folder.h"

namespace lintrel {

namespace {

// False when the path does not fit the address (a very deep runtime folder).
bool SocketAddress(const std::string& runtimeFolder, sockaddr_un& address) {
  const std::string path = runtimeFolder + "/" + kShowSocketName;
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

int OpenShowRequestSocket(const std::string& runtimeFolder) {
  sockaddr_un address;
  if (!SocketAddress(runtimeFolder, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The lock is held, so whatever lies at this name was left by a copy that has ended.
  unlink(address.sun_path);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 8) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool TakeShowRequests(int listening) {
  bool asked = false;
  // Only this user can enter the folder: a connection is the request, and says nothing more.
  for (int peer; (peer = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    close(peer);
    asked = true;
  }
  return asked;
}

bool SendShowRequest(const std::string& runtimeFolder) {
  sockaddr_un address;
  if (!SocketAddress(runtimeFolder, address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return sent;
}

}  // namespace lintrel
