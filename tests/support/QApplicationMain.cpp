#include "PoolThreads.h"

#include <QApplication>

#include <gtest/gtest.h>

// GoogleTest main for widget tests: one QApplication for the whole run.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The pool's threads go before the application object and the process:
    // a thread still leaving as the process exits keeps its Qt data.
    PoolThreads::endAll();
    return result;
}
