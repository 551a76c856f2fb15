#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QString>

class CustomPushButton;
class QButtonGroup;
class QFrame;
class QVBoxLayout;

// The title-less pop-up of the main window's "Window Division" button: one,
// four or nine windows, the custom division editor, and up to four saved
// custom divisions in a second row. It marks the division in force and only
// reports the choice; the central window stores and applies it. Built
// afresh for every use, on the GUI thread.
class VeskMultiFrameSelectWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // Throws std::bad_alloc when a building step fails or there is no
    // settings store.
    explicit VeskMultiFrameSelectWidget(QWidget* parent);
    ~VeskMultiFrameSelectWidget() override;

    // -1 until a button is clicked; then 0-2 one, four, nine windows, 3 the
    // editor, 4-7 a saved custom division.
    int currentSelectedIndex() const { return m_nSelectedIndex; }
    // The text of the button clicked (a saved division's name for 4-7).
    QString currentSelectedString() const { return m_strSelectedString; }

    // Marks the division in force (COMMONINTERFACE::renderWidgetLayout).
    void SetCurrentIndex();

    CustomPushButton* button(int id) const;
    QFrame* separator() const { return m_pSeparator; }

public slots:
    void OnBtnClicked(int nIndex);

private:
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void InitSelfDefineFrame();
    void Release();

    int m_nSelectedIndex = -1;
    QString m_strSelectedString;
    QButtonGroup* m_pGroup = nullptr;
    CustomPushButton* m_pButtons[8] = {};
    QFrame* m_pSeparator = nullptr;
    QWidget* m_pCentral = nullptr;
};
