#include "placements.h"

Placements *Placements::instance()
{
    static auto *placements = new Placements;
    return placements;
}
