// The message box: static entry points and their results, word wrapping,
// body sizes and the kept box.
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "skinkit/CMessageBoxLabel.h"
#include "skinkit/CustomMessageBox.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomTitleBar.h"

namespace {

// Runs `during` on the message box once it runs modally.
void whileRunning(std::function<void(CustomMessageBox*)> during)
{
    QTimer::singleShot(0, [during]() {
        auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
        EXPECT_NE(box, nullptr);
        if (!box)
            return;
        during(box);
    });
}

QList<CMessageBoxLabel*> labels(QWidget* box)
{
    return box->findChildren<CMessageBoxLabel*>();
}

QList<QScrollArea*> areas(QWidget* box)
{
    return box->findChildren<QScrollArea*>(QStringLiteral("MessageBoxScrollText"));
}

QWidget* body(QWidget* box)
{
    return box->findChild<QWidget*>(QStringLiteral("CustomMessageBoxBody"));
}

QStringList lines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

TEST(MessageBox, WarningWithoutHeadingShowsTheTextAsHeading)
{
    int headingCount = -1;
    QString heading;
    bool icon = false;
    int visibleButtons = 0;
    whileRunning([&](CustomMessageBox* box) {
        const QList<CMessageBoxLabel*> all = labels(box);
        headingCount = all.size();
        if (!all.isEmpty())
            heading = all.first()->text();
        icon = box->findChild<CustomPushButton*>("MessageBoxIcon") != nullptr;
        for (int id = 0; id < 3; ++id)
            visibleButtons += box->cButton(id) && box->cButton(id)->isVisible();
        QTest::mouseClick(box->cButton(0), Qt::LeftButton);
    });
    EXPECT_EQ(
        CustomMessageBox::warning(nullptr, "Disk full", "Prompt", CustomMainWindow::OKBtn, QString()), 1);
    EXPECT_EQ(headingCount, 1);
    EXPECT_EQ(lines(heading), QStringList { "Disk full" });
    EXPECT_TRUE(icon);
    EXPECT_EQ(visibleButtons, 1);

    whileRunning([&](CustomMessageBox* box) {
        QTest::mouseClick(box->cTitleBar()->findChild<CustomPushButton*>("CloseBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(
        CustomMessageBox::warning(nullptr, "Disk full", "Prompt", CustomMainWindow::OKBtn, QString()), 0);
}

TEST(MessageBox, AskYesNoAnswers)
{
    QString yes;
    QString no;
    whileRunning([&](CustomMessageBox* box) {
        yes = box->cButton(0)->text();
        no = box->cButton(1)->text();
        QTest::mouseClick(box->cButton(0), Qt::LeftButton);
    });
    EXPECT_EQ(CustomMessageBox::askYesNo(nullptr, "Delete it?", "Delete"), 1);
    EXPECT_EQ(yes, "Yes");
    EXPECT_EQ(no, "No");
    whileRunning([&](CustomMessageBox* box) { QTest::mouseClick(box->cButton(1), Qt::LeftButton); });
    EXPECT_EQ(CustomMessageBox::askYesNo(nullptr, "Delete it?", "Delete"), 0);
}

TEST(MessageBox, EscapeAndReturnDoNotCloseIt)
{
    bool open = false;
    whileRunning([&](CustomMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        QTest::keyClick(box, Qt::Key_Return);
        open = box->isVisible();
        box->accept();
    });
    EXPECT_EQ(CustomMessageBox::information(nullptr, "Done", "Prompt", CustomMainWindow::OKBtn, "Saved"), 1);
    EXPECT_TRUE(open);
}

TEST(MessageBox, BodySizes)
{
    const struct {
        bool large;
        const char* text;
        QSize body;
        int headingHeight;
        int areaCount;
    } cases[] = {
        { false, "", QSize(255, 88), 44, 1 },
        { false, "Some detail", QSize(255, 88), 44, 2 },
        { true, "Some detail", QSize(308, 120), 100, 2 },
    };
    for (const auto& c : cases) {
        QSize bodySize;
        QList<QSize> sizes;
        whileRunning([&](CustomMessageBox* box) {
            bodySize = body(box)->size();
            for (QScrollArea* a : areas(box))
                sizes.append(a->size());
            box->reject();
        });
        CustomMessageBox::ask(nullptr, c.text, "Prompt",
            CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn, "Question", c.large);
        EXPECT_EQ(bodySize, c.body);
        ASSERT_EQ(sizes.size(), c.areaCount);
        EXPECT_EQ(sizes.first().height(), c.headingHeight);
        if (c.areaCount == 2) {
            EXPECT_EQ(sizes.at(1), QSize(c.body.width(), 36));
        }
    }
}

TEST(MessageBox, LineBreaksAreRemovedLoneLineFeedsStay)
{
    QString heading;
    QString text;
    whileRunning([&](CustomMessageBox* box) {
        const auto all = labels(box);
        heading = all.value(0) ? all.value(0)->text() : QString();
        text = all.value(1) ? all.value(1)->text() : QString();
        box->accept();
    });
    CustomMessageBox::simple(nullptr, "a\r\nb\nc", "T\r\nx", "Prompt", CustomMessageBox::Information);
    EXPECT_EQ(lines(heading).join(QString()), "Tx");
    EXPECT_EQ(lines(text).join(QString()), "ab\nc");
}

TEST(MessageBox, LinksUseTheLabelsOwnWrap)
{
    QSize labelSize;
    bool wrap = false;
    whileRunning([&](CustomMessageBox* box) {
        const auto all = labels(box);
        if (all.size() == 2) {
            labelSize = all.at(1)->size();
            wrap = all.at(1)->wordWrap();
        }
        box->accept();
    });
    CustomMessageBox::information(nullptr, "See <a href=\"https://example.invalid\">the manual</a>", "Prompt",
        CustomMainWindow::OKBtn, "Help", true);
    EXPECT_EQ(labelSize.width(), 250);
    EXPECT_TRUE(wrap);
}

TEST(MessageBox, WordWrapBreaksIntoFittingLines)
{
    const struct {
        const char* text;
        int width;
    } cases[] = {
        { "The camera did not answer within the time-out; check the cable.", 120 },
        { "Averyveryverylongwordwithoutanyspacesatallthatmustbreak", 60 },
        { "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii WWWWWWWWWWWW", 90 },
    };
    for (const auto& c : cases) {
        CMessageBoxLabel label(18);
        QFont font;
        font.setPixelSize(12);
        label.setFont(font);
        label.setText(c.text);
        label.wordWrapString(c.width);
        const QStringList parts = lines(label.text());
        EXPECT_GT(parts.size(), 1) << c.text;
        EXPECT_EQ(parts.join(QString()), QString::fromUtf8(c.text));
        int widest = 0;
        for (int i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(parts.at(i).size() == 1 || label.measure(parts.at(i)) <= c.width)
                << parts.at(i).toStdString();
            // Every line but the last is as long as fits: one more character would not.
            if (i + 1 < parts.size()) {
                EXPECT_GT(label.measure(parts.at(i) + parts.at(i + 1).left(1)), c.width);
            }
            widest = qMax(widest, QFontMetrics(font).boundingRect(parts.at(i)).width());
        }
        EXPECT_EQ(label.size(), QSize(widest + 8, 18 * qMax(parts.size(), 2) - 1));
    }

    CMessageBoxLabel fits(22);
    fits.setText("short");
    fits.wordWrapString(400);
    EXPECT_EQ(fits.text(), "short");
    CMessageBoxLabel broken(22);
    broken.setText("already\r\nbroken text that is long enough to wrap somewhere");
    broken.wordWrapString(40);
    EXPECT_EQ(broken.text(), "already\r\nbroken text that is long enough to wrap somewhere");
}

TEST(MessageBox, HeadingScrollsFromTheThirdLine)
{
    QList<int> heights;
    whileRunning([&](CustomMessageBox* box) {
        heights.append(labels(box).first()->height());
        heights.append(areas(box).first()->height());
        box->accept();
    });
    CustomMessageBox::error(nullptr, QString(), "Prompt", CustomMainWindow::OKBtn,
        "A heading long enough to need three or more lines in the narrow box of the skinned message box");
    ASSERT_EQ(heights.size(), 2);
    EXPECT_GE(heights.at(0), 22 * 3 - 1);
    EXPECT_EQ(heights.at(1), 44);
}

TEST(MessageBox, KeptBoxRebuildsItsBody)
{
    CustomMessageBox box;
    box.cSetButtons(CustomMainWindow::OKBtn);
    box.cSetContent("first text");
    box.cSetHintStyle(CustomMessageBox::Success);
    box.cEndSetParameter();
    EXPECT_EQ(box.windowTitle(), "first text");
    QPointer<QWidget> oldBody = body(&box);
    box.cSetTextTitle("Heading");
    box.cSetContent("second");
    box.cEndSetParameter();
    EXPECT_TRUE(oldBody.isNull());
    EXPECT_EQ(box.windowTitle(), "Heading");
    const auto all = labels(&box);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(lines(all.at(0)->text()).join(QString()), "Heading");
    box.show();
    EXPECT_TRUE(body(&box)->isVisible());
    EXPECT_EQ(CustomMessageBox::iconPath(9), QString());
    EXPECT_EQ(CustomMessageBox::iconPath(CustomMessageBox::Ask), ":/Skinkit/Hint/Ask.png");
}
