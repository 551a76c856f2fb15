/*
 * Shows a dock's title and buttons and turns a click on the expand button into a signal, leaving
 * the dock's size and content to whoever listens.
 */
#pragma once

#include <QFlags>

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class QHBoxLayout;
class CustomLabel;
class CustomPushButton;

// Title bar installed in a dock: title, close button and a button that only
// reports expanding and collapsing; the dock's owner decides what that means.
class SKINKIT_EXPORT CustomDockTitleBar : public CustomWidget {
    Q_OBJECT
public:
    // Values are bits: close and expand together are 1 | 2 = 3. DockNoBtn is a bit too, so an
    // empty set of flags is not equal to it.
    enum TitleControl { DockCloseBtn = 1, DockExpandBtn = 2, DockNoBtn = 4 };
    Q_DECLARE_FLAGS(TitleControls, TitleControl)

    explicit CustomDockTitleBar(QWidget* parent = nullptr);
    ~CustomDockTitleBar() override;

    void SetTitle(const QString& title);
    void SetTitleVisible(bool visible);
    void cSetTitleControls(QFlags<CustomDockTitleBar::TitleControl> controls);
    void SetDrawHeightMinus();
    bool isExpanded() const { return m_bExpanded; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void SigExpandBtn(bool bExpand);

public slots:
    void updateMask();
    void OnClose();
    void OnExpand();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateExpandButton();

    // None of the members has an initialiser here, so the constructor must set each one.
    CustomPushButton* m_pCloseBtn;
    CustomPushButton* m_pExpandBtn;
    bool m_bExpanded;
    QHBoxLayout* m_pBarLayout;
    bool m_bDrawHeightMinus;
    CustomLabel* m_pTitleLabel;
};

// Without this, DockCloseBtn | DockExpandBtn would be a plain int, which cSetTitleControls does
// not accept.
Q_DECLARE_OPERATORS_FOR_FLAGS(CustomDockTitleBar::TitleControls)
