// Dialog wrappers, the version text and the layout helpers.
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "skinkit/CMessageBoxLabel.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomMessageBox.h"
#include "skinkit/CustomPrivate.h"

namespace {

// Answers the modal dialogs that open while a function runs. Steps act on
// the active modal widget in order; a step acts again every 100 ms while its
// dialog stays open (a file dialog still loading its folder may ignore the
// first accept), and the driver moves on once the next step's dialog is the
// active one.
class DialogDriver : public QObject {
public:
    // matches decides by the widget's type or name whether this step is meant for the dialog. act
    // may then cast without checking, because it is called only after matches returned true for
    // the same widget.
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
    };

    // Build the driver before the call that opens the dialog. That call blocks the test in a
    // nested event loop, and the timer firing inside that loop is the only way to reach the
    // dialog.
    explicit DialogDriver(QList<Step> steps)
        : m_steps(std::move(steps))
        , m_acted(m_steps.size(), false)
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogDriver::poll);
        m_timer.start(10);
        m_sinceAct.start();
    }
    // True once the last step has acted at least once. An expected dialog that never appeared
    // leaves this false, so callers check it after the blocking call returns.
    bool done() const { return !m_steps.isEmpty() && m_index == m_steps.size() - 1 && m_acted.back(); }

private:
    void poll()
    {
        QWidget* active = QApplication::activeModalWidget();
        if (!active || m_steps.isEmpty())
            return;
        // Moves on only after the current step has acted and the next step recognises the active
        // dialog. Neighbouring steps therefore need matches functions that tell their dialogs
        // apart, or both would act on the same one.
        if (m_index + 1 < m_steps.size() && m_acted[m_index] && m_steps[m_index + 1].matches(active))
            ++m_index;
        if (!m_steps[m_index].matches(active))
            return;
        if (m_acted[m_index] && m_sinceAct.elapsed() < 100)
            return;
        // Marked before acting, so a poll that runs from within act already sees the step as done
        // and waits out the 100 ms.
        m_acted[m_index] = true;
        m_sinceAct.restart();
        m_steps[m_index].act(active);
    }

    QList<Step> m_steps;
    // Has to stay below m_steps: members are initialised in order of declaration, and this one
    // takes its size from m_steps.
    std::vector<bool> m_acted;
    int m_index = 0;
    QElapsedTimer m_sinceAct;
    QTimer m_timer;
};

// The lambdas copy the path but keep seenSuffix as a pointer, so its target must live as long as
// the driver.
DialogDriver::Step chooseInFileDialog(const QString& path, QString* seenSuffix = nullptr)
{
    return { [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
        [path, seenSuffix](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            if (seenSuffix)
                *seenSuffix = dialog->defaultSuffix();
            // selectFile alone can be undone while the dialog still loads
            // its folder; the name field is what accept() reads.
            const QFileInfo info(path);
            dialog->setDirectory(info.absolutePath());
            dialog->selectFile(info.fileName());
            // This child exists in Qt's own file dialog but not in a native one, which is why the
            // tests pass DontUseNativeDialog.
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(info.fileName());
            // Queued so that poll returns first. accept may open a replace question with an event
            // loop of its own, and a timer does not fire again while its slot is still running, so
            // a direct call would leave that question unanswered.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } };
}

// An empty objectName accepts any QMessageBox. The pointers are optional outputs, filled before
// the box is answered.
DialogDriver::Step answerMessageBox(QMessageBox::StandardButton button, QString* text,
    const QString& objectName = QString(), bool* fromFileDialog = nullptr)
{
    return { [objectName](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                return box && (objectName.isEmpty() || box->objectName() == objectName);
            },
        [button, text, fromFileDialog](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            if (text)
                *text = box->text();
            // The parent tells who is asking: a question raised by the file dialog has that dialog
            // as its parent.
            if (fromFileDialog)
                *fromFileDialog = qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr;
            // button() gives null if the box has no such button; done() then closes it with the
            // same value as the result.
            QAbstractButton* b = box->button(button);
            if (b)
                b->click();
            else
                box->done(button);
        } };
}

// Answers the library's own message box: reads its texts and accepts
// (OK, Yes) or rejects (No) it.
DialogDriver::Step answerCustomBox(bool accept, QString* text)
{
    return { [](QWidget* w) { return qobject_cast<CustomMessageBox*>(w) != nullptr; },
        [accept, text](QWidget* w) {
            if (text) {
                QStringList texts;
                for (CMessageBoxLabel* label : w->findChildren<CMessageBoxLabel*>())
                    texts << label->text().remove("\r\n"); // the box breaks long lines
                *text = texts.join("\n");
            }
            QMetaObject::invokeMethod(w, accept ? "accept" : "reject", Qt::QueuedConnection);
        } };
}

// Leaves an empty file behind, truncating one that exists. A failed ASSERT here returns from this
// helper only, and the calling test goes on.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Runs one complete save: the first step picks the file, and the steps in more answer whatever
    // dialogs follow. The default suffix is always bmp; accepted lists further suffixes that may
    // stay as typed.
    QString save(const QString& chosen, const QStringList& accepted, QList<DialogDriver::Step> more = {},
        QString* seenSuffix = nullptr)
    {
        QList<DialogDriver::Step> steps { chooseInFileDialog(dir.filePath(chosen), seenSuffix) };
        steps += more;
        DialogDriver driver(steps);
        const QString result = Custom::getSaveFileName(nullptr, "Save", dir.path(), QString(), "Images (*)",
            "bmp", accepted, nullptr, QFileDialog::DontUseNativeDialog);
        EXPECT_TRUE(driver.done());
        return result;
    }
    QTemporaryDir dir;
};

TEST_F(SaveDialog, DefaultSuffixRulesTable)
{
    struct Case {
        const char* chosen;
        QStringList accepted;
        const char* expected;
    };
    // A name without a suffix gets .bmp, and a suffix from the accepted list is kept whether or
    // not the list writes the dot. Any other suffix counts as part of the name, so f.gif becomes
    // f.gif.bmp.
    const Case cases[] = {
        { "a", {}, "a.bmp" },
        { "b.bmp", {}, "b.bmp" },
        { "c.png", { "jpg", "png" }, "c.png" },
        { "d.png", { ".png" }, "d.png" },
        { "e.BMP", {}, "e.BMP.bmp" }, // the comparison is case-sensitive
        { "f.gif", { "jpg", "png" }, "f.gif.bmp" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        QString suffix;
        // getSaveFileName only returns a name and writes nothing, so no row leaves a file that
        // would bring up a replace question in a later one.
        EXPECT_EQ(save(c.chosen, c.accepted, {}, &suffix), dir.filePath(c.expected));
        EXPECT_EQ(suffix, "bmp");
    }
}

TEST_F(SaveDialog, ReplaceQuestionIsAboutTheFileReallyWritten)
{
    touch(dir.filePath("a.bmp"));
    QString question;
    bool fromFileDialog = false;
    // The save dialog itself asks about a.bmp, not about "a".
    const QString result
        = save("a", {}, { answerMessageBox(QMessageBox::Yes, &question, QString(), &fromFileDialog) });
    EXPECT_EQ(result, dir.filePath("a.bmp"));
    EXPECT_TRUE(fromFileDialog);
    EXPECT_TRUE(question.contains("a.bmp")) << question.toStdString();
}

// The file dialog sees g.gif, which does not exist, and asks nothing. Only after .bmp is appended
// does the name hit an existing file, so the library asks with its own box. No gives an empty
// result, Yes the extended name.
TEST_F(SaveDialog, ExtendedNameThatExistsIsAskedAgain)
{
    touch(dir.filePath("g.gif.bmp"));
    QString question;
    const QString declined = save("g.gif", { "png" }, { answerCustomBox(false, &question) });
    EXPECT_EQ(declined, "");
    EXPECT_TRUE(question.contains("g.gif.bmp"));
    const QString accepted = save("g.gif", { "png" }, { answerCustomBox(true, nullptr) });
    EXPECT_EQ(accepted, dir.filePath("g.gif.bmp"));
}

TEST(Dialogs, RootFolderIsRefusedWithAWarning)
{
    QString warning;
    // Does not use chooseInFileDialog, because the file name part of "/" is empty and would leave
    // nothing in the name field.
    DialogDriver driver({ { [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                              [](QWidget* w) {
                                  auto* dialog = static_cast<QFileDialog*>(w);
                                  dialog->setDirectory("/");
                                  dialog->selectFile("/");
                                  QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                              } },
        answerCustomBox(true, &warning) });
    const QString chosen = Custom::getExistingDirectory(
        nullptr, "Folder", "/tmp", QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(warning, "This directory is not supported");
}

TEST(Dialogs, CancelledDialogReturnsEmptyWithoutWarning)
{
    DialogDriver driver({ { [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
        [](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); } } });
    const QString chosen = Custom::getSaveFileName(
        nullptr, "Save", "/tmp", "x", "*", "bmp", {}, nullptr, QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(chosen, "");
    // Lets a warning that was only posted to the event loop appear before the windows are searched
    // for one.
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<QMessageBox*>(w));
}

TEST(Version, BuildDateTable)
{
    struct Case {
        const char* date;
        const char* version;
    };
    // The dates follow the form of __DATE__, which pads a one-digit day with a blank; the version
    // pads it with a zero, so 5 March gives 0305. A single blank works as well. Text that is not
    // three parts forming a date leaves the bare version number.
    const Case cases[] = {
        { "Mar  5 2024", "V2.0.0_20240305" },
        { "Feb 29 2024", "V2.0.0_20240229" },
        { "Dec 31 1999", "V2.0.0_19991231" },
        { "Jan 1 2030", "V2.0.0_20300101" },
        { "garbage", "V2.0.0" },
        { "a b c d e", "V2.0.0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomPrivate::versionFromDate(c.date), c.version) << c.date;
    EXPECT_TRUE(Custom::version().startsWith("V2.0.0_20"));
    // Seven characters for "V2.0.0_" plus eight digits of date; the bare fallback would have only
    // six.
    EXPECT_EQ(Custom::version().size(), 15);
}

TEST(Layouts, CreateAndRemoveNested)
{
    QBoxLayout* h = Custom::createLayout(Qt::Horizontal);
    QBoxLayout* v = Custom::createLayout(Qt::Vertical);
    EXPECT_NE(dynamic_cast<QHBoxLayout*>(h), nullptr);
    EXPECT_NE(dynamic_cast<QVBoxLayout*>(v), nullptr);
    EXPECT_EQ(h->spacing(), 0);
    EXPECT_EQ(h->contentsMargins(), QMargins(0, 0, 0, 0));

    QWidget host;
    auto* root = new QVBoxLayout(&host);
    auto* middle = new QHBoxLayout;
    root->addLayout(middle);
    middle->addLayout(h);
    auto* child = new QPushButton("kept");
    h->addWidget(child);
    // The search goes down through nested layouts: h sits in middle, not directly in root. Only h
    // is taken out, so middle stays in root and h keeps its button.
    Custom::removeChildLayoutItem(root, h);
    EXPECT_EQ(middle->count(), 0);
    EXPECT_EQ(root->count(), 1);
    EXPECT_EQ(h->count(), 1);
    Custom::removeChildLayoutItem(nullptr, h);
    Custom::removeChildLayoutItem(root, nullptr);
    // Removal detaches the layout without deleting it, so the caller owns it again; v never had an
    // owner. The button is not deleted with h, since widgets in a layout belong to the host
    // widget.
    delete h;
    delete v;
}

} // namespace
