#pragma once

#include <QResource>
#include <QString>

#include <gtest/gtest.h>

#include "skinkit/Custom.h"

// Loads the built Default skin once per test program, so colour keys, style
// sheets and pictures resolve as they do in the program.
class DefaultSkinEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const QString path = QStringLiteral(SKINKIT_RCC_DIR "/Skinkit_Default.rcc");
        ASSERT_TRUE(QResource::registerResource(path)) << path.toStdString();
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
    }
};
