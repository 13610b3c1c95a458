#include "tillstate.h"
#include "model/orders/placements.h"

TillState::TillState()
{
    connect(Placements::instance(), &Placements::placed, this, &TillState::tell);
}

TillState *TillState::instance()
{
    static auto *state = new TillState;
    return state;
}
