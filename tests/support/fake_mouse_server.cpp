/*
 * Plays the server's side of the gpm protocol on a Unix socket in a fresh temporary folder, with
 * no thread of its own: sockets are handled only while a test calls in. serve() accepts
 * connections and reads their requests, and the connection read last becomes the client whose
 * event mask filters what goes out. send() and dropClient() run serve() first, so they act on the
 * newest request.
 */
#include "support/fake_mouse_server.h"

#include <gpm.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace gooibak::testing {
namespace {

Gpm_Event eventFor(const MouseServerEvent& e) {
  Gpm_Event event{};
  event.x = static_cast<short>(e.column);
  event.y = static_cast<short>(e.row);
  switch (e.kind) {
    case MouseServerEvent::Kind::Press:
      event.type = GPM_DOWN;
      event.buttons = GPM_B_LEFT;
      break;
    case MouseServerEvent::Kind::Release:
      event.type = static_cast<Gpm_Etype>(GPM_UP | GPM_SINGLE);
      event.buttons = GPM_B_LEFT;  // the server names the button that came up
      break;
    case MouseServerEvent::Kind::Move: event.type = GPM_MOVE; break;
  }
  return event;
}

// A hang-up counts as readable too, so the recv that follows meets the end of the stream.
bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

}  // namespace

FakeMouseServer::FakeMouseServer() {
  char folder[] = "/tmp/gooibak-mouse-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("no folder for the mouse server");
  folder_ = folder;
  path_ = folder_ + "/gpmctl";
  // Non-blocking, so that the accept loop in serve() ends once no connection is waiting.
  listening_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
  if (listening_ < 0 || bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listening_, 8) != 0) {
    throw std::runtime_error("the mouse server cannot listen");
  }
}

FakeMouseServer::~FakeMouseServer() {
  for (const int fd : connections_) close(fd);
  // The client's descriptor is also in connections_, so it is already closed here.
  close(listening_);
  unlink(path_.c_str());
  rmdir(folder_.c_str());
}

void FakeMouseServer::serve() {
  for (int fd; (fd = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) connections_.push_back(fd);
  for (auto it = connections_.begin(); it != connections_.end();) {
    bool gone = false;
    while (readable(*it)) {
      // A request at a time, as the library writes them: one whole Gpm_Connect.
      Gpm_Connect request{};
      const ssize_t got = recv(*it, &request, sizeof request, MSG_WAITALL);
      // End of stream (0), an error (-1) and a cut-off request all end the connection.
      if (got != static_cast<ssize_t>(sizeof request)) {
        gone = true;
        break;
      }
      ++requests_;
      if (std::find(asked_.begin(), asked_.end(), *it) == asked_.end()) {
        asked_.push_back(*it);
        ++clients_;
      }
      client_ = *it;
      clientEvents_ = request.eventMask;
    }
    if (gone) {
      if (client_ == *it) client_ = -1;
      // Descriptor numbers are reused: a number left in asked_ would keep a later connection from
      // being counted as a client.
      std::erase(asked_, *it);
      close(*it);
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

bool FakeMouseServer::clientWantsMoves() const { return client_ >= 0 && (clientEvents_ & GPM_MOVE) != 0; }

int FakeMouseServer::send(const std::vector<MouseServerEvent>& events) {
  serve();
  if (client_ < 0) return 0;
  std::vector<Gpm_Event> wanted;
  for (const MouseServerEvent& e : events) {
    const Gpm_Event event = eventFor(e);
    // The low four bits hold the bare type. A release is GPM_UP | GPM_SINGLE, 8 + 16 = 24, and 24
    // & 0x0f = 8 matches a mask asking for GPM_UP.
    if ((clientEvents_ & (event.type & 0x0f)) != 0) wanted.push_back(event);
  }
  const std::size_t bytes = wanted.size() * sizeof(Gpm_Event);
  // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
  // test.
  if (bytes > 0 && ::send(client_, wanted.data(), bytes, MSG_NOSIGNAL) != static_cast<ssize_t>(bytes)) return 0;
  return static_cast<int>(wanted.size());
}

void FakeMouseServer::dropClient() {
  serve();
  if (client_ < 0) return;
  close(client_);
  std::erase(connections_, client_);
  std::erase(asked_, client_);
  client_ = -1;
}

}  // namespace gooibak::testing
