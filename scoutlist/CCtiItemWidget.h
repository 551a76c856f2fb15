#pragma once

#include <skinkit/CustomWidget.h>

#include <QString>

class CustomCheckBox;
class CustomRadioButton;

// One producer row of the default producer list: a check box with the file
// name and, for producers whose name holds "CML", the choice between the
// default port and the virtual port.
class CCtiItemWidget : public CustomWidget {
    Q_OBJECT
public:
    CCtiItemWidget(const QString& fileName, int state, QWidget* parent = nullptr);
    ~CCtiItemWidget() override;

    void UpdateText();
    // 0 off, 1 on, 2 on through the virtual port.
    int GetCtiState() const;
    void SetEnableVirtualPort(bool enable);

    QString fileName() const { return m_strFileName; }
    CustomCheckBox* checkBox() const { return m_pCheckBox; }
    CustomRadioButton* defaultButton() const { return m_pDefaultBtn; }
    CustomRadioButton* virtualPortButton() const { return m_pVirtualPortBtn; }

public slots:
    void OnCheckBoxChanged(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool m_bEnableVirtualPort = true;
    int m_nInitState = 0;
    CustomCheckBox* m_pCheckBox = nullptr;
    CustomRadioButton* m_pDefaultBtn = nullptr;
    CustomRadioButton* m_pVirtualPortBtn = nullptr;
    CustomWidget* m_pOptionPanel = nullptr;
    QString m_strFileName;
};
