#pragma once

#include "VeskCommonTypes.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// The program's service for messages that belong to no single window: modal
// message boxes, message-log entries, prompts raised on worker threads, the
// stop-display request and per-camera notifications. Worker threads call the
// Send/Insert/Notify functions, which only emit signals; the receivers live on
// the GUI thread, so the work runs there.
class QFunction : public QObject {
    Q_OBJECT
public:
    // Notification codes of Notify.
    enum NotifyCode {
        NOTIFY_NO_DISPLAY_CALLBACK = 16, // a displayed frame found no display-frame callback
        NOTIFY_TASK_DESTROYED = 17, // the camera's task is being destroyed
    };

    // Shows a modal message box (parent, content, heading, title, icon style)
    // and returns its result; replaceable so that callers can be tested
    // without running a modal loop.
    using MessageBoxRunner = std::function<int(QWidget* parent, const QString& content,
        const QString& heading, const QString& title, int iconStyle)>;

    // The service, created on first use. It always belongs to the GUI thread,
    // even when a worker thread asks first, so that prompts open there.
    static QFunction* Instance();
    static void Release();

    // GUI thread only. An empty title becomes "Prompt"; with a detail the
    // detail is the content and the text its heading.
    static int ShowMessage(QWidget* parent, QString text, QString detail, QString title, int iconStyle);

    // Plain text as an HTML span for rich-text labels and tool tips.
    static QString stringToHtmlFilter(const QString& text, QColor colour, bool bold);

    // Installs another message-box runner; an empty one restores the skinned box.
    static void setMessageBoxRunner(MessageBoxRunner runner);

    // Any thread.
    void InsertMessageLog(_MESSAGE_LOG_LEVEL_ level, QString source, QString message);
    void SendShowPromptSignal(int iconStyle, const QString& text, const QString& heading);
    void SendStopRender(long cameraId);
    void Notify(long cameraId, unsigned nNotify);

signals:
    void SigShowMessage(int nMsgLogLevel, QString strSource, QString strMsg);
    void SigShowPromptByThread(int nShowType, QString strMsg, QString strTextTitle);
    void SigStopRender(long lCameraID);
    void SigNotify(long lCameraID, unsigned nNotify);

public slots:
    // GUI thread: shows the prompt parented to the main window and waits for it.
    void ShowPromptByThread(int iconStyle, const QString& text, const QString& heading);

private:
    QFunction();
    ~QFunction() override;

    static int runMessageBox(
        QWidget* parent, const QString& content, const QString& heading, const QString& title, int iconStyle);

    static std::atomic<QFunction*> ms_pSingleFunction;
};
