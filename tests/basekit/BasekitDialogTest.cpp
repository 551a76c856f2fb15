#include "TempDataRoot.h"
#include "VeskTestHooks.h"

#include <basekit/VeskFunction.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

using namespace VeskInterface;

namespace {

struct Seen {
    QString directory;
    QStringList selected;
};

// Acts on the next file dialog as soon as it is shown: records where it
// opened, then lets the action choose a path or cancel.
void onNextDialog(Seen& seen, std::function<void(QFileDialog*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, action] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        seen.directory = dialog->directory().absolutePath();
        seen.selected = dialog->selectedFiles();
        action(dialog);
    });
    timer->start();
}

void choose(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
}

const QFileDialog::Options kOptions = QFileDialog::DontUseNativeDialog;

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestHooks::resetCachedValues();
        setFileDialogDefaultPath(QString());
        ASSERT_TRUE(m_root.isValid());
    }
    TempDataRoot m_root;
};

TEST_F(DialogTest, OpenStartsInUserDataAndRemembersTheChosenFolder)
{
    const QString folder = m_root.filePath(QStringLiteral("u/a"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/b.txt");
    QFile(file).open(QIODevice::WriteOnly);

    Seen seen;
    onNextDialog(seen, [&](QFileDialog* d) { choose(d, file); });
    EXPECT_EQ(
        getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString(), nullptr, kOptions), file);
    EXPECT_EQ(seen.directory, userDataPath());

    onNextDialog(seen, [](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(
        getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString(), nullptr, kOptions), QString());
    EXPECT_EQ(seen.directory, folder);
}

TEST_F(DialogTest, SaveStartsAtFolderAndNameAndRefusesTheRootFolder)
{
    const QString folder = m_root.filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    Seen seen;
    bool ok = false;
    onNextDialog(seen, [](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(getSaveFileName(nullptr, QStringLiteral("Save"), folder, QStringLiteral("x.bmp"), QString(),
                  &ok, nullptr, kOptions),
        QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen.directory, folder);
    EXPECT_EQ(seen.selected, QStringList() << folder + QStringLiteral("/x.bmp"));

    onNextDialog(seen, [](QFileDialog* d) { choose(d, QStringLiteral("/tarvo-never-written.bmp")); });
    EXPECT_EQ(getSaveFileName(
                  nullptr, QStringLiteral("Save"), folder, QString(), QString(), &ok, nullptr, kOptions),
        QString());
    EXPECT_FALSE(ok);

    const QString target = folder + QStringLiteral("/y.bmp");
    onNextDialog(seen, [&](QFileDialog* d) { choose(d, target); });
    EXPECT_EQ(getSaveFileName(
                  nullptr, QStringLiteral("Save"), folder, QString(), QString(), &ok, nullptr, kOptions),
        target);
    EXPECT_TRUE(ok);
}

TEST_F(DialogTest, FolderDialogRefusesRootAndKeepsTheRememberedFolder)
{
    const QString remembered = m_root.filePath(QStringLiteral("keep"));
    QDir().mkpath(remembered);
    setFileDialogDefaultPath(remembered);
    Seen seen;
    bool ok = true;
    onNextDialog(seen, [](QFileDialog* d) { choose(d, QStringLiteral("/")); });
    EXPECT_EQ(getExistingDirectory(
                  nullptr, QStringLiteral("Folder"), QString(), &ok, kOptions | QFileDialog::ShowDirsOnly),
        QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(seen.directory, remembered);

    const QString other = m_root.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    onNextDialog(seen, [](QFileDialog* d) { d->reject(); });
    getExistingDirectory(
        nullptr, QStringLiteral("Folder"), QString(), &ok, kOptions | QFileDialog::ShowDirsOnly);
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen.directory, remembered);

    onNextDialog(seen, [&](QFileDialog* d) { choose(d, other); });
    EXPECT_EQ(getExistingDirectory(
                  nullptr, QStringLiteral("Folder"), QString(), &ok, kOptions | QFileDialog::ShowDirsOnly),
        other);
    onNextDialog(seen, [](QFileDialog* d) { d->reject(); });
    getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString(), nullptr, kOptions);
    EXPECT_EQ(seen.directory, other);
}

TEST(Dialog, IsSupportDir)
{
    EXPECT_FALSE(isSupportDir(QStringLiteral("/")));
    EXPECT_TRUE(isSupportDir(QStringLiteral("/tmp")));
    EXPECT_TRUE(isSupportDir(QString()));
}

} // namespace
