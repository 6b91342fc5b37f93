#pragma once

// The program under test, started as a child of the test the one way every test that runs
// it does: `prepare` runs in the child first (its environment, where its output goes) and
// may itself start the program otherwise; a program the test leaves running is killed
// when the test ends.
#include <csignal>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

class ChildProgram {
public:
    // Runs `program`, with `argument` when there is one, after `prepare`.
    ChildProgram(const char* program, const char* argument = nullptr, const std::function<void()>& prepare = {})
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (prepare)
                prepare();
            ::execl(program, program, argument, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~ChildProgram()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t Pid() const { return pid_; }

    // Whether the program has ended, without waiting for it; its exit status is kept.
    bool Ended()
    {
        if (!ended_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_)
            ended_ = true;
        return ended_;
    }

    // Its exit status, or -1 while it runs or when a signal ended it.
    int ExitStatus() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

    // For `prepare`: GLib's debug messages of the program's own domain on, and everything
    // the program writes (GLib writes those messages to standard output) into `file`.
    static void LogTo(const char* file)
    {
        ::setenv("G_MESSAGES_DEBUG", "Kelvane", 1);
        const int log = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};
