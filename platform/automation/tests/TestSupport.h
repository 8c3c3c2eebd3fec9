/*
 * Wraps a statement in a try block and compares the number of the ComError it raises.
 */
#pragma once
// Checks that a call raises a ComError with the given platform error number.
#include <gtest/gtest.h>

#include "platform/automation/ComError.h"

// A mismatch or a missing error is recorded and the test goes on. Exceptions of other types are
// not caught here. The do/while makes the macro one statement, usable after an unbraced if.
#define EXPECT_COM_ERROR(statement, expectedNumber)                                      \
    do {                                                                                 \
        try {                                                                            \
            statement;                                                                   \
            ADD_FAILURE() << #statement " raised nothing";                               \
        } catch (const platform::automation::ComError& e) {                              \
            EXPECT_EQ(e.number(), expectedNumber) << #statement ": " << e.description(); \
        }                                                                                \
    } while (0)
