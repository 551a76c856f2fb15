// Runs the program's start-up in this process under X with the translation
// files the build puts beside the program, and looks at the texts of the
// program and of its libraries while the main window is up.
#include "QVeskMainWindow.h"
#include "VeskShellHooks.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomMainWindow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace {

char g_programName[] = "Tarvo";

struct Texts {
    QString client;
    QString skinkitOk;
    QString skinkitYes;
    QString basekit;
    QString basekitUnfinished;
    QString scoutlist;
    QString qtCancel;
    QStringList dialogButtons;
    QString skinkitOkAfterWindow;
};

Texts textsOfRunningProgram(const QString& language)
{
    VeskInterface::setLanguage(language);
    Texts texts;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        texts.client = QCoreApplication::translate("QFunction", "Prompt");
        texts.skinkitOk = QCoreApplication::translate("CustomMainWindow", "OK");
        texts.skinkitYes = QCoreApplication::translate("CustomMessageBox", "Yes");
        texts.basekit = QCoreApplication::translate("QObject", "Operation failed.");
        texts.basekitUnfinished = QCoreApplication::translate("QObject", "Unknow error");
        texts.scoutlist = QCoreApplication::translate("VeskDeviceTree", "All");
        texts.qtCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        // The buttons of a library dialog take their texts when they are made.
        CustomMainWindow dialog(w);
        dialog.cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (!button->text().isEmpty())
                texts.dialogButtons.append(button->text());
        }
        texts.dialogButtons.sort();
        QObject::connect(w, &QObject::destroyed,
            [&] { texts.skinkitOkAfterWindow = QCoreApplication::translate("CustomMainWindow", "OK"); });
        QTimer::singleShot(0, w, &QWidget::close);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    return texts;
}

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(Translations, BuildPutsTheProgramLibraryAndQtFilesBesideTheProgram)
{
    const QString folder = QStringLiteral(TARVO_OUTPUT_DIR "/Translation/");
    for (const char* name : { "Client_zh_CN.qm", "qt_zh_CN.qm", "qtbase_zh_CN.qm", "Skinkit_zh_CN.qm",
             "Basekit_zh_CN.qm", "Scoutlist_zh_CN.qm" })
        EXPECT_TRUE(QFile::exists(folder + QLatin1String(name))) << name;
}

TEST(Translations, ChineseTranslatesProgramLibrariesAndQtWhileTheWindowIsUp)
{
    TempDataRoot root;
    const Texts texts = textsOfRunningProgram(QStringLiteral("CH"));
    EXPECT_EQ(texts.client, utf8("\xe6\x8f\x90\xe7\xa4\xba"));
    EXPECT_EQ(texts.skinkitOk, utf8("\xe7\xa1\xae\xe5\xae\x9a"));
    EXPECT_EQ(texts.skinkitYes, utf8("\xe6\x98\xaf"));
    EXPECT_EQ(texts.basekit, utf8("\xe6\x93\x8d\xe4\xbd\x9c\xe5\xa4\xb1\xe8\xb4\xa5\xe3\x80\x82"));
    EXPECT_EQ(texts.scoutlist, utf8("\xe5\x85\xa8\xe9\x83\xa8"));
    // Texts not translated yet are shown as written.
    EXPECT_EQ(texts.basekitUnfinished, QStringLiteral("Unknow error"));
    // Qt's catalogue only loads with the catalogues it names beside it.
    EXPECT_EQ(texts.qtCancel, utf8("\xe5\x8f\x96\xe6\xb6\x88"));
    EXPECT_EQ(texts.dialogButtons,
        QStringList({ utf8("\xe5\x8f\x96\xe6\xb6\x88"), utf8("\xe7\xa1\xae\xe5\xae\x9a") }));

    // The translators go with the window.
    EXPECT_EQ(texts.skinkitOkAfterWindow, QStringLiteral("OK"));
}

TEST(Translations, EnglishInstallsNoTranslation)
{
    TempDataRoot root;
    const Texts texts = textsOfRunningProgram(QStringLiteral("ENG"));
    EXPECT_EQ(texts.client, QStringLiteral("Prompt"));
    EXPECT_EQ(texts.skinkitOk, QStringLiteral("OK"));
    EXPECT_EQ(texts.basekit, QStringLiteral("Operation failed."));
    EXPECT_EQ(texts.scoutlist, QStringLiteral("All"));
    EXPECT_EQ(texts.qtCancel, QStringLiteral("Cancel"));
    EXPECT_EQ(texts.dialogButtons, QStringList({ QStringLiteral("Cancel"), QStringLiteral("OK") }));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The tests close the main window the way a user does; the question
    // before it closes is answered with OK.
    VeskShellHooks hooks;
    hooks.messageBox
        = [](VeskShellHooks::BoxKind, QWidget*, const QString&, const QString&, const QString&) { return 1; };
    VeskShellHooks::set(hooks);
    return RUN_ALL_TESTS();
}
