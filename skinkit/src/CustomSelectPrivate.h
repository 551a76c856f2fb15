/*
 * Declares the object behind the year and month selector: its title and buttons, the dates it
 * works with and the slots for its clicks. A chosen date leaves through SigSelectDate.
 */
#pragma once

#include <QDate>
#include <QObject>

#include "skinkit/QCustomSelectWidget.h"

// The header holds only pointers to these classes, so their full definitions are not needed here.
class QButtonGroup;
class CustomLabel;
class CustomPushButton;

// All of the year and month selector's state and behaviour.
class CustomSelectPrivate : public QObject {
    Q_OBJECT
public:
    CustomSelectPrivate(QCustomSelectWidget::SelectType type, QCustomSelectWidget* owner);
    ~CustomSelectPrivate() override;

    bool initUI();
    void setData(const QDate& current, const QDate& minimum, const QDate& maximum);
    void initDate(int firstYear);

signals:
    void SigSelectDate(const QDate& selectDate);

public slots:
    void onPreviousBtnClicked();
    void onNextBtnClicked();
    void onOKBtnClicked();
    void OnBtnDateClicked(int id);
    void SetSwitchBtnEnable();

private:
    enum Look { Disabled, Selected, Current, Normal };
    // Static, so it works only on the cell and look passed in.
    static void applyLook(CustomPushButton* cell, Look look);
    void updateTitle();
    int columns() const;
    int cellCount() const;

    CustomLabel* m_pTitle = nullptr;
    CustomPushButton* m_pPreviousBtn = nullptr;
    CustomPushButton* m_pNextBtn = nullptr;
    CustomPushButton* m_pOKBtn = nullptr;
    QCustomSelectWidget* m_pOwner = nullptr;
    // Has no default value, unlike the members around it, so the constructor must set it.
    QCustomSelectWidget::SelectType m_type;
    QButtonGroup* m_pButtonGroup = nullptr;
    // A default QDate is invalid, so the four dates are unusable until they are assigned.
    QDate m_initialDate;
    QDate m_workingDate;
    QDate m_minDate;
    QDate m_maxDate;
    int m_nFirstYear = 0;
    int m_nLastYear = 0;
};
