#include <QCoreApplication>

#include <gtest/gtest.h>

// GoogleTest main for tests that need an event loop but no widgets.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
