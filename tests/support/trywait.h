// Included ahead of every test source (tests/CMakeLists.txt). QTRY_VERIFY,
// QTRY_VERIFY2 and QTRY_COMPARE give up after 5 s in Qt; on the shared
// 2-core machine, with the sanitized suite beside another build, a screen
// sometimes takes longer than that to reach a state that it does reach. The
// waits end as soon as the state is there, so only a failing test pays for
// the longer bound.
#pragma once
#include <QtTest/qtestcase.h>

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 20000)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, 20000)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 20000)
