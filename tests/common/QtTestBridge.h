#pragma once

// Qt's test macros report to Qt's own test runner, which does not run under
// GoogleTest: a failing QVERIFY, QCOMPARE or QTRY_* there only leaves the
// test function early, and the test passes. Every test program includes this
// header first (the build adds it), so those macros fail the GoogleTest test
// instead. The QTRY_* macros expand to these at their point of use.

#include <QTest>

#include <gtest/gtest.h>

#undef QVERIFY
#define QVERIFY(statement) ASSERT_TRUE(static_cast<bool>(statement)) << #statement

#undef QVERIFY2
#define QVERIFY2(statement, description) ASSERT_TRUE(static_cast<bool>(statement)) << #statement << ": " << (description)

#undef QCOMPARE
#define QCOMPARE(actual, expected) ASSERT_EQ(actual, expected)

#undef QFAIL
#define QFAIL(message) FAIL() << (message)
