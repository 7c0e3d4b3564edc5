// The simulator program as the benches run it (CSimProcess): a program the bench stopped stays
// stopped when the bench's process group is orphaned, as it is once the shell that started the
// bench in the background exits. In that group the kernel would hang the stopped program up
// (SIGHUP, then SIGCONT), which ends it: the soak's recorders stopped in their first seconds
// were lost for good.
#include "CSimProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum Outcome : char {
    OUTCOME_ALIVE = 'a',        // the stopped program answered once continued
    OUTCOME_ENDED = 'e',        // it ended meanwhile
    OUTCOME_NOT_ORPHANED = 'n', // the bench's group kept a parent in the session: nothing shown
    OUTCOME_NO_START = 's',
};

void Ignore(int) {}

char ReadByte(int fd)
{
    char c = 0;
    while (read(fd, &c, 1) < 0 && errno == EINTR) {
    }
    return c;
}

void WriteByte(int fd, char c)
{
    ssize_t ignored = write(fd, &c, 1);
    (void)ignored;
}

// The bench: starts the program (cat, which echoes what it is sent), stops it, waits for its
// launcher to end, continues the program and asks it. Reports on `result`.
[[noreturn]] void Bench(int ready, int go, int result)
{
    std::signal(SIGPIPE, SIG_IGN);
    // The bench lives through a hang-up, as the soak's client does; a handler, not SIG_IGN,
    // so that the program does not inherit it.
    std::signal(SIGHUP, Ignore);
    CSimProcess program;
    int status = 0;
    std::string line;
    // Stopped once it runs cat (its echo), not while it still has this process's handlers.
    if (!program.Launch("/bin/cat", {}) || !program.Send("up") || !program.ReadLine(line, 10000)
        || line != "up" || !program.Signal(SIGSTOP)
        || waitpid(program.Pid(), &status, WUNTRACED) != program.Pid() || !WIFSTOPPED(status)) {
        WriteByte(ready, OUTCOME_NO_START);
        WriteByte(result, OUTCOME_NO_START);
        _exit(0);
    }
    WriteByte(ready, 1);
    ReadByte(go); // the launcher has ended and its exit has been handled
    // Orphaned: no member of the group has a parent in another group of the same session.
    const pid_t parent = getppid();
    const bool orphaned = getsid(parent) != getsid(0) || getpgid(parent) == getpgid(0);
    program.Signal(SIGCONT);
    const bool alive = program.Send("still there") && program.ReadLine(line, 10000)
                       && line == "still there";
    WriteByte(result, !orphaned ? OUTCOME_NOT_ORPHANED : alive ? OUTCOME_ALIVE : OUTCOME_ENDED);
    program.Signal(SIGKILL);
    _exit(0);
}

} // namespace

TEST(SimProcessTest, StoppedProgramOutlivesTheOrphaningOfTheBenchsProcessGroup)
{
    int ready[2], go[2], result[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(result), 0);
    // The launcher: a process group of its own in this session, the bench in it; it ends once the
    // bench's program is stopped, which leaves the group without a parent in the session.
    const pid_t launcher = fork();
    ASSERT_GE(launcher, 0);
    if (launcher == 0) {
        setpgid(0, 0);
        const pid_t bench = fork();
        if (bench == 0)
            Bench(ready[1], go[0], result[1]);
        ReadByte(ready[0]);
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    close(result[1]);
    int status = 0;
    ASSERT_EQ(waitpid(launcher, &status, 0), launcher);
    WriteByte(go[1], 1);
    const char outcome = ReadByte(result[0]);
    close(ready[0]);
    close(go[1]);
    close(result[0]);
    if (outcome == OUTCOME_NOT_ORPHANED)
        GTEST_SKIP() << "a subreaper in this session keeps the group from being orphaned";
    ASSERT_NE(outcome, OUTCOME_NO_START) << "cat could not be started and stopped";
    EXPECT_EQ(outcome, OUTCOME_ALIVE) << "the stopped program ended when its group was orphaned";
}
