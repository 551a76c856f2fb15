#include "TempDataRoot.h"
#include "VeskTestHooks.h"

#include <basekit/VeskFunction.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace VeskInterface;

namespace {

struct Seen {
    QString directory;
    QStringList selected;
};

// Acts on the next file dialog as soon as it is shown: records where it
// opened, then lets the action choose a path or cancel. The action is
// repeated while that dialog stays open (a loaded machine can let the
// dialog's file model lag behind the first accept), and a dialog still open
// after five seconds is rejected so that a failing test fails instead of
// hanging on a modal loop. The application owns the timer: after the last
// dialog of a run no event loop is left to stop and delete it.
void onNextDialog(Seen& seen, std::function<void(QFileDialog*)> action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto target = std::make_shared<QPointer<QFileDialog>>();
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, target, ticks, &seen, action] {
        if (!*target) {
            if (*ticks > 0) {
                // The dialog we acted on is gone.
                timer->stop();
                timer->deleteLater();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            *target = dialog;
            seen.directory = dialog->directory().absolutePath();
            seen.selected = dialog->selectedFiles();
        }
        QFileDialog* dialog = *target;
        if (!dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (++*ticks > 500) {
            ADD_FAILURE() << "file dialog did not close";
            dialog->reject();
            return;
        }
        if (*ticks == 1 || *ticks % 20 == 0)
            action(dialog);
    });
    timer->start();
}

void choose(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    // selectFile leaves the name field alone while it has the keyboard focus,
    // which the dialog may or may not have got yet: fill it in ourselves.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).isDir() ? path : QFileInfo(path).fileName());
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
