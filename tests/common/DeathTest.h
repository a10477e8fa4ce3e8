#pragma once

#include <QByteArray>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace KavolineTest {

// Runs `body` in a child process and reports what it wrote to standard error
// and whether it was stopped by abort(). Assertions stop the program, so this
// is the only way to watch one fail.
struct DeathResult
{
    bool aborted = false;
    QByteArray errorOutput;
};

template <typename Body> DeathResult runInChild(Body body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        // The test framework's crash handler would start a debugger for the stack trace.
        std::signal(SIGABRT, SIG_DFL);
        body();
        _exit(0);
    }
    close(pipeEnds[1]);
    DeathResult result;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.errorOutput.append(buffer, static_cast<int>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.aborted = WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
    return result;
}

} // namespace KavolineTest

// Checks that `statement` stops the program with an assertion whose text holds `expressionText`.
#define KAVOLINE_EXPECT_ASSERTION(statement, expressionText)                                                           \
    do {                                                                                                               \
        const KavolineTest::DeathResult kavolineDeath = KavolineTest::runInChild([&] { statement; });                  \
        QVERIFY2(kavolineDeath.aborted, "the statement did not stop the program");                                     \
        QVERIFY2(kavolineDeath.errorOutput.contains("Assertion failed: " expressionText),                              \
                 kavolineDeath.errorOutput.constData());                                                               \
    } while (false)
