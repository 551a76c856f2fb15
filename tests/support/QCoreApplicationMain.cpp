#include "PoolThreads.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// GoogleTest main for tests that need an event loop but no widgets.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The pool's threads go before the application object and the process:
    // a thread still leaving as the process exits keeps its Qt data.
    PoolThreads::endAll();
    return result;
}
