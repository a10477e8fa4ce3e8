#include "util/Exception.h"

#include <boost/exception/diagnostic_information.hpp>

namespace Kavoline {

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    try {
        // boost::diagnostic_information would call what() again; this variant does not.
        const char* text = boost::diagnostic_information_what(*this);
        m_what = text ? text : "Kavoline::Exception";
        return m_what.c_str();
    } catch (...) {
        return "Kavoline::Exception";
    }
}

} // namespace Kavoline
