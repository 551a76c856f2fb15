#pragma once

#include <IVeskListen.h>

#include <QString>
#include <QWidget>

class CustomLabel;
class CustomPushButton;
class QHBoxLayout;

// The title row above a view's image: the camera's or file's name and, in
// the split layouts, buttons to maximise or restore the view and to close
// it. It follows the views' full-screen mode on the listener bus.
class QPrevTitleBar : public QWidget, public IVeskListen {
    Q_OBJECT
public:
    QPrevTitleBar(long lCameraID, QWidget* parent);
    ~QPrevTitleBar() override;

    // Line breaks are dropped from the title.
    void SetPrevTitle(const QString& strTitle);
    QString title() const { return m_strTitle; }
    void SetMaxBtnImage(bool bMaximize);
    void notify(int event, void* data) override;
    void Release();

    CustomLabel* titleLabel() const { return m_pTitleLabel; }
    CustomPushButton* maximumButton() const { return m_pMaxBtn; }
    CustomPushButton* closeButton() const { return m_pCloseBtn; }

signals:
    void SigClose();

public slots:
    void OnMaximumBtn();

protected:
    // A new skin brings its own background colour.
    void customEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();

    long m_lCameraID;
    CustomLabel* m_pTitleLabel = nullptr;
    CustomPushButton* m_pMaxBtn = nullptr;
    CustomPushButton* m_pCloseBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QString m_strTitle;
};
