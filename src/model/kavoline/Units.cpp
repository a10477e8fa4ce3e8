#include "model/kavoline/Units.h"
