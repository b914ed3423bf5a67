#pragma once
// A stand-in for the Linux console's mouse server (gpm), for the console tests: it listens
// on a socket of its own (where support/console_seam.h leads the program's connections),
// takes each client's requests and sends it the events a test asks for, in the server's own
// format, and only those the client's latest request asks for, as the server does. It never
// waits: serve() takes in whatever has come.

#include <string>
#include <vector>

namespace gooibak::testing {

struct MouseServerEvent {
  enum class Kind { Press, Release, Move };
  Kind kind = Kind::Move;
  int row = 1;     // the console's cell, 1-based
  int column = 1;
};

class FakeMouseServer {
 public:
  FakeMouseServer();
  ~FakeMouseServer();
  FakeMouseServer(const FakeMouseServer&) = delete;
  FakeMouseServer& operator=(const FakeMouseServer&) = delete;

  const std::string& path() const { return path_; }
  // Takes in new clients, their requests and clients gone.
  void serve();
  // Requests received so far, from any client, and the clients that sent any.
  int requests() const { return requests_; }
  int clients() const { return clients_; }
  // Whether the client that asked last wants every movement reported.
  bool clientWantsMoves() const;
  // Sends the events the client asks for, all in one write (a quick click comes so);
  // how many were sent.
  int send(const std::vector<MouseServerEvent>& events);
  // As a server that stops: the client's connection is closed.
  void dropClient();

 private:
  std::string folder_;
  std::string path_;
  int listening_ = -1;
  int client_ = -1;        // the connection whose request came last
  std::vector<int> connections_;
  std::vector<int> asked_;  // the connections that sent a request
  int requests_ = 0;
  int clients_ = 0;
  unsigned short clientEvents_ = 0;
};

}  // namespace gooibak::testing
