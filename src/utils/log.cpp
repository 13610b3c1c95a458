/*
 * Defines the logging category that log.h declares, under the name "tarvik".
 */
#include "log.h"

Q_LOGGING_CATEGORY(lcTarvik, "tarvik")
