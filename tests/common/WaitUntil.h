#pragma once

#include <QTest>

/// Serves events until `condition` holds or `ms` have passed; returns
/// whether it holds. For EXPECT_TRUE/ASSERT_TRUE: a QTRY_* macro that
/// times out only returns from the test function, which GoogleTest does
/// not count as a failure.
template <typename Fn>
bool WaitUntil(Fn condition, int ms = 5000)
{
    return QTest::qWaitFor(condition, ms);
}
