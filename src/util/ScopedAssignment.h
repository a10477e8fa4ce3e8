#pragma once

namespace Kavoline {

// Sets a flag for the lifetime of a block and puts the previous value back on
// every way out of it, exceptions included.
class ScopedAssignment
{
public:
    ScopedAssignment(bool& target, const bool& value)
        : m_target(target)
        , m_previous(target)
    {
        m_target = value;
    }

    ~ScopedAssignment() { m_target = m_previous; }

    ScopedAssignment(const ScopedAssignment&) = delete;
    ScopedAssignment& operator=(const ScopedAssignment&) = delete;

private:
    bool& m_target;
    bool m_previous;
};

} // namespace Kavoline
