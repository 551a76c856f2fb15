/*
 * Shows busy dialogs, one per integer id, built on first use and kept in a map so that later calls
 * reuse them. The static functions look the dialog up, then set its text, centre it and show or
 * close it. Showing and hiding also drive the animation and the modal-widget registry, which keeps
 * hot keys off while a dialog is up.
 */
#include "skinkit/CustomLoadingDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMap>
#include <QMovie>
#include <QPixmap>

#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomPrivate.h"

namespace {

// Holds plain pointers without owning them; each dialog takes its own entry out when it is
// destroyed.
QMap<int, CustomLoadingDialog*> g_LoadingDlgs;

// Searches by value because a dialog does not know its id.
void unregister(CustomLoadingDialog* dialog)
{
    for (auto it = g_LoadingDlgs.begin(); it != g_LoadingDlgs.end(); ++it) {
        if (it.value() == dialog) {
            g_LoadingDlgs.erase(it);
            return;
        }
    }
}

} // namespace

// Finds or creates, so callers such as hideLoading() and isLoading() may also build a dialog for
// an unknown id.
CustomLoadingDialog* CustomLoadingDialog::loadingDialog(int id)
{
    if (CustomLoadingDialog* dialog = g_LoadingDlgs.value(id, nullptr))
        return dialog;
    QWidget* main = Custom::mainDialog();
    auto* dialog = new CustomLoadingDialog(main ? main : QApplication::activeWindow());
    if (main)
        main->installEventFilter(dialog);
    dialog->setModal(true);
    g_LoadingDlgs[id] = dialog;
    return dialog;
}

// Asks without creating anything.
bool CustomLoadingDialog::hasLoadingDialog(int id)
{
    return g_LoadingDlgs.value(id, nullptr) != nullptr;
}

CustomLoadingDialog::CustomLoadingDialog(QWidget* parent)
    : QDialog(parent)
{
    setFixedHeight(70);
    setWindowOpacity(0.8);
    resetBackground();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // A busy indicator going away never ends the program, even when it was
    // the last window up; it also spares the scan of every top-level widget
    // that closing a window without a visible parent makes for that.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_pIconLabel = new CustomLabel(this);
    m_pIconLabel->setFixedSize(31, 31);
    m_pIconLabel->setScaledContents(true);
    m_pTextLabel = new CustomLabel(this);
    m_pTextLabel->cSetFontSize(16, Custom::Normal, QStringList());
    m_pTextLabel->cSetFontColor(
        QStringLiteral("DB_COLOR_Custom_Loading_Font"), Custom::Normal, QStringList());

    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(15, 10, 15, 10);
    m_pLayout->addWidget(m_pIconLabel);
    m_pLayout->addSpacing(15);
    m_pLayout->addWidget(m_pTextLabel);

    m_pMovie = new QMovie(QStringLiteral(":/Skinkit/dialog/Loading.gif"), QByteArray(), this);
    // The speed is a percentage, so this plays three times as fast.
    m_pMovie->setSpeed(300);
    m_pIconLabel->setMovie(m_pMovie);
    // A movie that was never started ignores setPaused(); starting and then pausing leaves it in a
    // state that showEvent() can resume.
    m_pMovie->start();
    m_pMovie->setPaused(true); // until the dialog is shown

    installEventFilter(this);
}

CustomLoadingDialog::~CustomLoadingDialog()
{
    // Leaves the map first, so no lookup can return a dialog that is being destroyed.
    unregister(this);
    // Needed here as well as in hideEvent(), because this class's hideEvent() is no longer reached
    // once the base destructors run.
    CustomPrivate::removeModalWidget(this);
    if (m_pIconLabel)
        m_pIconLabel->setMovie(nullptr);
    delete m_pMovie;
    m_pMovie = nullptr;
}

void CustomLoadingDialog::resetBackground()
{
    setStyleSheet(
        QStringLiteral("background-color: %1;")
            .arg(Custom::getDataBaseColor(QStringLiteral("Custom_Loading_Background")).color().name()));
}

void CustomLoadingDialog::SetLabelText(const QString& text)
{
    if (!m_pTextLabel)
        return;
    // Read afresh on each call, as the label's font may have changed since the last measurement.
    const QFont font = m_pTextLabel->cFont(Custom::Normal, QStringList());
    // The same text in the same font is already measured and shown: busy
    // operations show one text again and again.
    if (text == m_strMeasuredText && font == m_measuredFont && m_pTextLabel->text() == text)
        return;
    m_strMeasuredText = text;
    m_measuredFont = font;
    const QFontMetrics metrics(font);
    const int w = metrics.boundingRect(text).width() - 1;
    m_pTextLabel->setText(text);
    setWindowTitle(text);
    // Margins, icon and spacing take 15 + 31 + 15 + 15 = 76, which leaves 5 to spare. A text
    // measured at 100 gives w = 99 and a width of 180.
    setFixedWidth(w + 81);
}

void CustomLoadingDialog::SetLabelImage(const QString& path)
{
    if (!m_pIconLabel)
        return;
    // With the movie detached, showEvent() no longer resumes it and the still image stays.
    m_pIconLabel->setMovie(nullptr);
    m_pIconLabel->setPixmap(QPixmap::fromImage(QImage(path)));
    m_pIconLabel->update();
}

void CustomLoadingDialog::centreOnMainDialog()
{
    QWidget* main = Custom::mainDialog();
    if (!main)
        return;
    // Uses the current width, so the text has to be set before. A main window centred on (500,
    // 400) puts a 180 by 70 dialog at (410, 365).
    const QPoint c = main->geometry().center();
    move(c.x() - width() / 2, c.y() - height() / 2);
}

void CustomLoadingDialog::showLoading(const QString& text, int id)
{
    CustomLoadingDialog* dialog = loadingDialog(id);
    if (!dialog)
        return;
    dialog->show();
    dialog->SetLabelText(text);
    dialog->centreOnMainDialog();
}

void CustomLoadingDialog::execLoading(const QString& text, int id)
{
    CustomLoadingDialog* dialog = loadingDialog(id);
    if (!dialog)
        return;
    // Text and position must be in place first, since exec() does not return until the dialog
    // closes.
    dialog->SetLabelText(text);
    dialog->centreOnMainDialog();
    dialog->exec();
}

void CustomLoadingDialog::hideLoading(int id)
{
    CustomLoadingDialog* dialog = loadingDialog(id);
    if (dialog && !dialog->isHidden())
        dialog->close();
}

bool CustomLoadingDialog::isLoading(int id)
{
    CustomLoadingDialog* dialog = loadingDialog(id);
    return dialog && dialog->isVisible();
}

void CustomLoadingDialog::initLoading(int id)
{
    loadingDialog(id);
}

void CustomLoadingDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible) {
        // Nudging the window makes some window managers place it where asked.
        const QPoint p = pos();
        move(p + QPoint(1, 1));
        move(p);
    }
}

bool CustomLoadingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Destroy && watched != this && watched == Custom::mainDialog()) {
        unregister(this);
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QDialog*>(watched)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Stops Escape before keyPressEvent() for any watched dialog: this one, and the main
        // window too when it is a QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CustomLoadingDialog::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        resetBackground();
}

void CustomLoadingDialog::keyPressEvent(QKeyEvent* event)
{
    // While the dialog is visible it is in the modal registry and hot keys are off anyway.
    if (!isVisible())
        Custom::activeHotKey(event);
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Keeps these keys from QDialog, which would reject on Escape and press the default button
        // on Return or Enter.
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CustomLoadingDialog::showEvent(QShowEvent* event)
{
    // The spinner turns only while it can be seen.
    if (m_pMovie && m_pIconLabel && m_pIconLabel->movie() == m_pMovie)
        m_pMovie->setPaused(false);
    // Paired with the removal in hideEvent(); a repeated show is harmless because duplicates are
    // ignored.
    CustomPrivate::addModalWidget(this);
    QDialog::showEvent(event);
}

void CustomLoadingDialog::hideEvent(QHideEvent* event)
{
    if (m_pMovie && m_pMovie->state() == QMovie::Running)
        m_pMovie->setPaused(true);
    CustomPrivate::removeModalWidget(this);
    QDialog::hideEvent(event);
}
