#include "config/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace, so it cannot be
// used inside a namespace.
static void initKavolineResources()
{
    Q_INIT_RESOURCE(styles);
    Q_INIT_RESOURCE(config);
    Q_INIT_RESOURCE(images);
}

namespace Kavoline {

void initResources()
{
    initKavolineResources();
}

} // namespace Kavoline
