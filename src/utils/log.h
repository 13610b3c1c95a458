// Diagnostics of the whole client go through one logging category.
// Never log the token, the password or its verifier.
#pragma once
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTarvik)
