#pragma once

#include <iostream>
#include <streambuf>

namespace KavolineBench {

// Swallows what is written to standard output in its lifetime (the line the
// face graph's planarity test prints on every build); the reporter writes to
// the same stream afterwards.
class QuietStdout
{
public:
    QuietStdout()
        : m_old(std::cout.rdbuf(&m_null))
    {
    }
    ~QuietStdout() { std::cout.rdbuf(m_old); }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    struct NullBuffer : std::streambuf
    {
        int overflow(int c) override { return traits_type::not_eof(c); }
    };
    NullBuffer m_null;
    std::streambuf* m_old;
};

} // namespace KavolineBench
