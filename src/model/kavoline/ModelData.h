#pragma once

#include "model/ModelObject.h"

namespace Kavoline {

// A model object without content. Documents may hold one; it is read and
// written like any other object.
class ModelData : public ModelObject
{
    Q_OBJECT

public:
    explicit ModelData(QObject* parent);
    ~ModelData() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;
};

} // namespace Kavoline
