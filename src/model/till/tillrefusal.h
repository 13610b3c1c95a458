// What the till refuses to do, said to the cashier: an amount that is no
// amount, a reason left empty, a shift that is not open, a wrong password.
// The message is the translated text the screen shows as it stands.
#pragma once
#include "utils/errors.h"

class TillRefusal : public TarvikError
{
public:
    using TarvikError::TarvikError;
};
