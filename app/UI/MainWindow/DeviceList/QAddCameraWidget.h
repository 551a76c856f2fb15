#pragma once

#include <skinkit/CustomMainWindow.h>

class CustomLabel;
class CustomLineEdit;
class QHBoxLayout;

// The dialog that asks for the address of a GigE camera that does not
// answer discovery. It refuses an address that is not a usable unicast IPv4
// address, and remembers the last text typed (AddCamera/IP), accepted or
// not. GUI thread only.
class QAddCameraWidget : public CustomMainWindow {
    Q_OBJECT
public:
    explicit QAddCameraWidget(QWidget* parent = nullptr);
    ~QAddCameraWidget() override;

    // Builds the controls; false when an allocation fails.
    bool InitWidget();
    // The typed text; a null text without an editor.
    QString GetCameraIP() const;
    void RefreshWidgetInfo();
    void Release();
    CustomLineEdit* editor() const { return m_pEdit; }

    // Accepts only a usable unicast address.
    void cOnOKClicked() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    CustomLabel* m_pLabel = nullptr;
    CustomLineEdit* m_pEdit = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};
