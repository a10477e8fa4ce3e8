#pragma once

#include "geom/Occlusion.h"

namespace KavolineTest {

// Hides `width` scene units centred on `parameter`.
class ProbeOcclusion : public Kavoline::Occlusion
{
public:
    ProbeOcclusion(double parameter, double width)
        : m_parameter(parameter)
        , m_width(width)
    {
    }

    double getParameter() const override { return m_parameter; }
    double getWidth() const override { return m_width; }

private:
    double m_parameter;
    double m_width;
};

} // namespace KavolineTest
