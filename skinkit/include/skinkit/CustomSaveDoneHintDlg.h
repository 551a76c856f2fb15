#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include "skinkit/SkinkitExport.h"

class QHBoxLayout;
class QTimer;
class CustomLabel;
class CustomPushButton;

// Short-lived notice after something was written: a success icon, a message
// and a "View" link that opens the folder of the written file. It closes
// itself two seconds after its text was set.
class SKINKIT_EXPORT CustomSaveDoneHintDlg : public QDialog {
    Q_OBJECT
public:
    CustomSaveDoneHintDlg(QWidget* parent, QString text, QString path);
    ~CustomSaveDoneHintDlg() override;

    void SetMsgText(QString text, QString path, bool unused = false);
    void SetIcon(QPixmap pixmap);
    void SetLinkBtnVisible(bool visible);
    void RefreshWidgetInfo();

    QString cFolderPath() const { return m_strFolderPath; }
    CustomPushButton* cLinkButton() const { return m_pLinkBtn; }

    // Time from the last SetMsgText to the close; tests shorten it.
    static void cSetCloseInterval(int milliseconds);
    static int cCloseInterval();

public slots:
    void OnTimerOut();
    void OnLinkBtn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CustomLabel* m_pIconLabel = nullptr;
    CustomLabel* m_pMsgLabel = nullptr;
    CustomPushButton* m_pLinkBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QTimer* m_pTimer = nullptr;
    QString m_strFolderPath;
};
