// The program's alarm commands: what each line answers, a paced burst, and lines read from a
// descriptor. Whether the states reach a client is shown by the alarm road test.
#include "CSimAlarmScript.h"
#include "CSimDevice.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <memory>
#include <string>

using namespace devsim;

namespace {

// Answer lines through a pipe.
class AnswerPipe
{
public:
    // Both ends live in the test process: the script writes to the stdio stream and the test reads
    // the raw descriptor. A stream on a pipe is fully buffered, so an answer can be seen here only
    // after the script has flushed it.
    AnswerPipe()
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        m_read = fds[0];
        m_write = fdopen(fds[1], "w");
    }
    ~AnswerPipe()
    {
        // fclose also closes the descriptor under the stream, so there is no separate close for
        // the write end.
        std::fclose(m_write);
        close(m_read);
    }
    std::FILE* Writer() const { return m_write; }
    // The next line, or "<none>" when none comes within a minute (only against hanging).
    std::string Line()
    {
        std::string line;
        char c;
        while (true) {
            pollfd ready = {m_read, POLLIN, 0};
            // Reading single bytes leaves whatever follows the newline in the pipe for the next
            // call. A timeout or the end of the pipe discards a partly read line.
            if (poll(&ready, 1, 60000) <= 0 || read(m_read, &c, 1) != 1)
                return "<none>";
            if (c == '\n')
                return line;
            line += c;
        }
    }

private:
    int m_read;
    std::FILE* m_write;
};

class AlarmScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSimDeviceConfig config;
        config.channels = 2;
        config.sensors = 1;
        m_Device.reset(new CSimDevice(config));
        ASSERT_TRUE(m_Device->Start());
        m_Script.reset(new CSimAlarmScript({m_Device.get()}, m_Answers.Writer(),
                                           [this] { ++m_Quits; }));
    }
    void TearDown() override
    {
        // The script holds a plain pointer to the device, so it has to go first.
        m_Script.reset();
        m_Device->Stop();
    }

    // Declared before the script and so destroyed after it, because the script writes to this
    // stream.
    AnswerPipe m_Answers;
    std::unique_ptr<CSimDevice> m_Device;
    std::unique_ptr<CSimAlarmScript> m_Script;
    int m_Quits = 0;
};

// The table covers accepted commands, with kind and state as words or numbers, and refused ones.
// Devices count from 1, so with a single device both 0 and 2 are errors.
TEST_F(AlarmScriptTest, EveryLineGetsOneAnswer)
{
    const std::string usage = "error: alarm <device|all> <motion|sensor|vloss> <index> <on|off>";
    const struct
    {
        const char* line;
        std::string answer;
    } cases[] = {
        {"alarm 1 sensor 0 on", "ok 0"}, // no client is logged in
        {"alarm all vloss 1 off", "ok 0"},
        {"  alarm 1 2 0 1  ", "ok 0"},
        {"alarm 2 motion 0 on", usage},
        {"alarm 0 motion 0 on", usage},
        {"alarm 1 smoke 0 on", usage},
        {"alarm 1 motion 256 on", usage},
        {"alarm 1 motion 0 maybe", usage},
        {"alarm 1 motion 0", "error: commands: alarm <device|all> <motion|sensor|vloss> <index> "
                             "<on|off>; burst <n> <seconds> [device|all]; stop; help; quit"},
        {"burst 0 1", "error: burst <n> <seconds> [device|all]"},
        {"burst 10 -1", "error: burst <n> <seconds> [device|all]"},
        {"burst 10 1 3", "error: burst <n> <seconds> [device|all]"},
        {"stop", "ok"},
        {"help", "commands: alarm <device|all> <motion|sensor|vloss> <index> <on|off>; "
                 "burst <n> <seconds> [device|all]; stop; help; quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        m_Script->Execute(c.line);
        EXPECT_EQ(m_Answers.Line(), c.answer);
    }
    // The empty line gives no answer: the next line read is already the "ok" of `quit`.
    m_Script->Execute("");
    m_Script->Execute("quit");
    EXPECT_EQ(m_Answers.Line(), "ok");
    EXPECT_EQ(m_Quits, 1);
}

TEST_F(AlarmScriptTest, BurstSendsItsCountAndStopEndsIt)
{
    // 200 per second for 0.05 seconds makes the 10 reported at the end.
    m_Script->Execute("burst 200 0.05 1");
    EXPECT_EQ(m_Answers.Line(), "ok burst");
    EXPECT_EQ(m_Answers.Line(), "burst done 10");

    m_Script->Execute("burst 10 3600");
    EXPECT_EQ(m_Answers.Line(), "ok burst");
    m_Script->Execute("stop");
    const std::string done = m_Answers.Line();
    // How many were sent before the stop depends on timing, so just the start of the line is
    // compared. The burst's own notice comes before the answer to `stop`.
    EXPECT_EQ(done.rfind("burst done ", 0), 0u) << done;
    EXPECT_EQ(m_Answers.Line(), "ok");
}

TEST_F(AlarmScriptTest, CommandsAreReadLineByLineUntilTheInputEnds)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    m_Script->Start(fds[0]);
    const std::string input = "help\nalarm 1 motion 0 on\nalarm 1 mot";
    // The input ends in the middle of a command. The two whole lines are answered, and "alarm 1
    // mot" waits until "ion 0 off" and its newline complete it.
    ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    EXPECT_EQ(m_Answers.Line().rfind("commands:", 0), 0u);
    EXPECT_EQ(m_Answers.Line(), "ok 0");
    ASSERT_EQ(write(fds[1], "ion 0 off\n", 10), 10);
    EXPECT_EQ(m_Answers.Line(), "ok 0");
    // Closing the write end gives the script its end of input before Stop; the read end is closed
    // last, when the script no longer uses it.
    close(fds[1]);
    m_Script->Stop();
    close(fds[0]);
}

} // namespace
