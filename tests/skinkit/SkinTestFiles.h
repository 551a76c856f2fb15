#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Writes small skin files into a temporary folder. The skin store is one per
// process and only grows, so every test names its own classes and files.
class SkinFiles {
public:
    SkinFiles() { EXPECT_TRUE(m_dir.isValid()); }

    QString write(const QString& name, const QString& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        return path;
    }

    // A skin file whose root holds the given classes.
    QString writeSkin(const QString& name, const QString& classes)
    {
        return write(name, QStringLiteral("<?xml version=\"1.0\"?>\n<Skin>\n%1\n</Skin>\n").arg(classes));
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
