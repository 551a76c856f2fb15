/*
 * Frameless hint window with an icon, a message and a link button that opens the folder of a saved
 * file. SetMsgText stores the text and folder and starts the countdown; when it ends, OnTimerOut
 * closes the dialog with accept. While visible, the dialog is registered with CustomPrivate as a
 * modal widget, so showing, hiding and destruction have to keep that registration balanced.
 */
#include "skinkit/CustomSaveDoneHintDlg.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <new>

#include "skinkit/Custom.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomPrivate.h"
#include "skinkit/CustomPushButton.h"

namespace {
// Shared by all these dialogs, in milliseconds. A running countdown keeps its old length; a new
// value counts from the next SetMsgText.
int s_closeInterval = 2000;
const QString kSelect = QStringLiteral("/select,");
} // namespace

void CustomSaveDoneHintDlg::cSetCloseInterval(int milliseconds)
{
    // Zero or a negative number brings back 2000.
    s_closeInterval = milliseconds > 0 ? milliseconds : 2000;
}

int CustomSaveDoneHintDlg::cCloseInterval()
{
    return s_closeInterval;
}

CustomSaveDoneHintDlg::CustomSaveDoneHintDlg(QWidget* parent, QString text, QString path)
    : QDialog(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setFixedHeight(70);

    m_pIconLabel = new CustomLabel(this);
    m_pIconLabel->setFixedSize(32, 32);
    m_pIconLabel->setScaledContents(true);

    m_pMsgLabel = new CustomLabel(this);
    m_pMsgLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pMsgLabel->setAlignment(Qt::AlignCenter);
    m_pMsgLabel->setWordWrap(true);
    m_pMsgLabel->cSetFontSize(16, Custom::Normal, QStringList());
    m_pMsgLabel->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Font_Gray"), Custom::Normal, QStringList());

    m_pLinkBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pLinkBtn->setAttribute(Qt::WA_TranslucentBackground);
    // Without a background of its own the button shows only its underlined text.
    m_pLinkBtn->cSetBackgroundColor(QStringLiteral("rgba(0,0,0,0)"), Custom::Normal, QStringList());
    m_pLinkBtn->cSetBorderWidth(0, Custom::AllEdge, Custom::Normal, QStringList());
    QFont font;
    font.setFamily(Custom::globalFontFamily());
    font.setPixelSize(18);
    font.setUnderline(true);
    m_pLinkBtn->cSetFont(font, Custom::Normal, QStringList());
    m_pLinkBtn->setFont(font);
    m_pLinkBtn->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Button_Font"), Custom::Normal, QStringList());
    m_pLinkBtn->setFlat(true);
    m_pLinkBtn->setFocusPolicy(Qt::NoFocus);
    m_pLinkBtn->setFixedHeight(40);
    m_pLinkBtn->setText(tr("View"));

    m_pTimer = new QTimer(this);
    // The timer repeats, so OnTimerOut has to stop it.
    m_pTimer->setSingleShot(false);
    if (!connect(m_pTimer, &QTimer::timeout, this, &CustomSaveDoneHintDlg::OnTimerOut)
        || !connect(m_pLinkBtn, &QPushButton::clicked, this, &CustomSaveDoneHintDlg::OnLinkBtn))
        throw std::bad_alloc();

    // Created without a parent; setLayout below hands it to the dialog, which then deletes it.
    m_pLayout = new QHBoxLayout;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addSpacing(32);
    m_pLayout->addWidget(m_pIconLabel);
    m_pLayout->addSpacing(10);
    m_pLayout->addWidget(m_pMsgLabel);
    m_pLayout->addSpacing(15);
    m_pLayout->addWidget(m_pLinkBtn);
    m_pLayout->addStretch();
    setLayout(m_pLayout);

    // This already starts the countdown, so the time runs from construction or the latest
    // SetMsgText, not from the moment the dialog is shown.
    SetMsgText(text, path, false);
    SetIcon(QPixmap(QStringLiteral(":/Skinkit/Hint/success.png")));
}

CustomSaveDoneHintDlg::~CustomSaveDoneHintDlg()
{
    // Deleted while shown: no hide event follows, and hot keys must not stay off.
    CustomPrivate::removeModalWidget(this);
}

void CustomSaveDoneHintDlg::SetMsgText(QString text, QString path, bool)
{
    if (!m_pMsgLabel)
        return;
    m_pMsgLabel->setText(text);
    setWindowTitle(text);
    // The prefix is an Explorer switch, not part of the path, and QFileInfo would not find the
    // file with it.
    if (path.startsWith(kSelect))
        path.remove(kSelect);
    path = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // For an existing file C:/out/a.png this keeps C:/out. Anything else is kept whole, including
    // a comma-separated list, which OnLinkBtn splits later.
    m_strFolderPath = info.isFile() ? info.path() : info.filePath();
    // Starting a running timer restarts it, so a new message gets the full interval.
    m_pTimer->start(s_closeInterval);
}

void CustomSaveDoneHintDlg::SetIcon(QPixmap pixmap)
{
    if (m_pIconLabel)
        m_pIconLabel->setPixmap(pixmap);
}

void CustomSaveDoneHintDlg::SetLinkBtnVisible(bool visible)
{
    if (m_pLinkBtn)
        m_pLinkBtn->setVisible(visible);
}

void CustomSaveDoneHintDlg::OnLinkBtn()
{
    QString folders = m_strFolderPath;
    folders.remove(kSelect);
    const QStringList parts = folders.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (const QString& part : parts) {
        // With no path the split yields one empty part, so the click opens nothing.
        if (part.isEmpty())
            continue;
        // A file that did not exist in SetMsgText still has its name here: C:/out/a.png has a dot
        // and is cut at the last slash to C:/out.
        const QString folder
            = part.contains(QLatin1Char('.')) ? part.left(part.lastIndexOf(QLatin1Char('/'))) : part;
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
}

void CustomSaveDoneHintDlg::OnTimerOut()
{
    // Stopped before closing, or the timer would go on firing on the hidden dialog.
    m_pTimer->stop();
    accept();
}

void CustomSaveDoneHintDlg::RefreshWidgetInfo()
{
    // Only the button text is translated again; the message came from the caller and stays.
    if (m_pLinkBtn)
        m_pLinkBtn->setText(tr("View"));
}

void CustomSaveDoneHintDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The window background is translucent, so without this fill the desktop would show through
    // behind the labels.
    painter.fillRect(
        rect(), Custom::getDataBaseColor(QStringLiteral("Custom_SaveDoneHintDlg_Background"), rect()));
}

void CustomSaveDoneHintDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
    QDialog::changeEvent(event);
}

void CustomSaveDoneHintDlg::showEvent(QShowEvent* event)
{
    // Paired with the removal in hideEvent; accept hides the dialog and so leads there.
    CustomPrivate::addModalWidget(this);
    QDialog::showEvent(event);
}

void CustomSaveDoneHintDlg::hideEvent(QHideEvent* event)
{
    CustomPrivate::removeModalWidget(this);
    QDialog::hideEvent(event);
}
