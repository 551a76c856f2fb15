/*
 * Copies the simulator's .cti file into the data root, making its relative XML and Dictionary
 * paths absolute so that they still resolve from the new folder.
 */
#include "VirtualProducer.h"

#include "TempDataRoot.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

void placeVirtualProducer(const TempDataRoot& root, const QString& simFolder)
{
    QFile cti(simFolder + QStringLiteral("/VeskSimGenTL.cti"));
    ASSERT_TRUE(cti.open(QIODevice::ReadOnly)) << cti.fileName().toStdString();
    QString text = QString::fromUtf8(cti.readAll());
    // With simFolder /b/sim, "XML=a.xml" becomes "XML=/b/sim/a.xml"; a value already starting with
    // "/" does not match.
    text.replace(
        QRegularExpression(QStringLiteral("^(XML|Dictionary)=([^/])"), QRegularExpression::MultilineOption),
        QStringLiteral("\\1=%1/\\2").arg(simFolder));
    const QString folder = root.filePath(QStringLiteral("Tarvo/lib/64"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile out(folder + QStringLiteral("/VeskFG_SimCXP.cti"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
}
