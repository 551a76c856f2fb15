#pragma once

#include <QWidget>

class CustomPushButton;
class QEvent;

// The two toggle buttons of a region-drawing row: "ReDraw" draws a new
// rectangle, "Edit" changes the present one. At most one is shown down; a
// click on one while the other is down does nothing. GUI thread only.
class VeskFeatureDrawWidget : public QWidget {
    Q_OBJECT
public:
    enum Button { Button_None = -1, Button_ReDraw = 0, Button_Edit = 1 };

    VeskFeatureDrawWidget(int kind, QWidget* parent = nullptr);

    void setEnableReDrawBtn(bool enable);
    void setEnableEditBtn(bool enable);
    // The button the user holds down: -1 none, 0 ReDraw, 1 Edit.
    int currentBtnClicked() const { return m_nPressed; }
    // Shows one button (0 ReDraw, any other value Edit) down or up; neither
    // changes the pressed button nor reports.
    void setButtonChecked(bool down, int which);
    void updateText();

    int drawKind() const { return m_nKind; }
    CustomPushButton* reDrawButton() const { return m_pReDrawBtn; }
    CustomPushButton* editButton() const { return m_pEditBtn; }
    static bool isDown(const CustomPushButton* button);

signals:
    void SigButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void onClicked(CustomPushButton* button);
    void showDown(CustomPushButton* button, bool down);

    int m_nKind;
    int m_nPressed = Button_None;
    CustomPushButton* m_pReDrawBtn = nullptr;
    CustomPushButton* m_pEditBtn = nullptr;
};
