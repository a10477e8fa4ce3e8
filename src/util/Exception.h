#pragma once

#include <QtGlobal>

#include <boost/exception/exception.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

#include <exception>
#include <string>

namespace Kavoline {

// The one error type the program throws. It carries its details as error
// information (the tags below), not as a message: whoever catches it builds
// the message the user sees.
class Exception : public virtual boost::exception, public virtual std::exception
{
public:
    Exception() = default;
    Exception(const Exception& other) = default;
    ~Exception() override;

    // A diagnostic text naming the dynamic type and every piece of error information.
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

// The type whose text did not parse.
using tag_type_parse = boost::error_info<struct TagTypeParse, std::string>;
// A value whose type has no type name or no text form.
using tag_unknown_type = boost::error_info<struct TagUnknownType, std::string>;
// The XML reader's position when it raised the error.
using tag_xml_line = boost::error_info<struct TagXmlLine, qint64>;
using tag_xml_column = boost::error_info<struct TagXmlColumn, qint64>;

} // namespace Kavoline
