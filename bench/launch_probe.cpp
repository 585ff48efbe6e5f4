// darvel_launch_probe SECONDS PROGRAM [ARGS...]: runs the program and prints "cpu_seconds peak_kib status"
// for it: the user and system time and the peak resident memory the system counted for the child
// (wait4). The benchmark starts programs through this small process because a child inherits the peak
// memory of the process that started it: started from the benchmark itself, it would count the
// benchmark's own. A program still running after SECONDS is killed, and reported with status -1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
pid_t child = 0;
void stop(int) {
    if (child > 0)
        kill(child, SIGKILL);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: darvel_launch_probe SECONDS PROGRAM [ARGS...]\n");
        return 2;
    }
    child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    std::signal(SIGALRM, stop);
    alarm(unsigned(std::atoi(argv[1])));
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
    }
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::printf("%.6f %ld %d\n", cpu, long(usage.ru_maxrss), code);
    return 0;
}
