/*
 * Starts a child with fork and execve, gathers what it writes to two pipes until both end or the
 * deadline passes, then reaps it and turns its wait status into one number. One poll loop serves
 * both pipes, since a child blocked on a full one could not go on to finish the other.
 */
#include "support/piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "support/child_environment.h"
#include "support/vterm_session.h"

namespace gooibak::testing {

PipedRun runPiped(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
                  int timeoutMs, const std::string& otherProgram) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Arguments and environment are built before the fork, so the child itself makes only system
  // calls.
  const std::string program = otherProgram.empty() ? gooibakBinary() : otherProgram;
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  const std::vector<char*> argv = childArguments(all);
  const ChildEnvironment environment(env);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    // The copies made by dup2 lose O_CLOEXEC and survive execve; the original pipe ends close
    // there.
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execve(program.c_str(), argv.data(), environment.envp());
    _exit(127);
  }
  // While the parent held these write ends, read would never report end of file.
  close(out[1]);
  close(err[1]);

  PipedRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips a negative descriptor, and the loop ends once both are -1.
        fds[i].fd = -1;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit code of 3 stays 3; death by signal 11 gives 128 + 11 = 139.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace gooibak::testing
