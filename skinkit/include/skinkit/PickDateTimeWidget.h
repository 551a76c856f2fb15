#pragma once

#include <QTime>
#include <QWidget>
#include <vector>

#include "skinkit/CustomLabel.h"
#include "skinkit/SkinkitExport.h"

class QHBoxLayout;
class QVBoxLayout;
class CustomPushButton;
class QCustomCalendarWidget;

// A vertical roller of whole numbers: the selection sits in the middle row,
// its neighbours above and below; the wheel or a vertical drag rolls it.
// Numbers outside the range show as empty rows; numbers inside it but
// outside the valid range are shown disabled and cannot be selected. The
// roller does not wrap around.
class SKINKIT_EXPORT ScrollLabel : public CustomLabel {
    Q_OBJECT
public:
    explicit ScrollLabel(int rowCount, QWidget* parent = nullptr);
    ~ScrollLabel() override;

    void SetRange(int min, int max);
    void SetValidRange(int min, int max);
    // Silent: only the user's wheel and drags emit SigTimeChanged.
    void SetSelectedValue(int value);
    int GetSelectedValue() const;
    void AdjustContent();

signals:
    void SigTimeChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::vector<CustomLabel*> m_rows;
    int m_nRangeMin = 0;
    int m_nRangeMax = 0;
    int m_nValidMin = 0;
    int m_nValidMax = 0;
    int m_nSelected = 0;
    int m_nPressX = 0;
    int m_nPressY = 0;
    bool m_bPressed = false;
    int m_nPressValue = 0;
};

// Hours, minutes and seconds side by side under a title showing the chosen
// time, optionally restricted to a range of times.
class SKINKIT_EXPORT PickTimeWidget : public QWidget {
    Q_OBJECT
public:
    explicit PickTimeWidget(QWidget* parent = nullptr);
    ~PickTimeWidget() override;

    QTime GetTime() const;
    // Silent; the title keeps its text.
    void SetSelectTime(const QTime& time);
    // Moves the selection into the range. A range whose maximum is not later
    // than its minimum restricts nothing.
    void SetRangeTime(const QTime& min, const QTime& max);

public slots:
    void OnValueChanged();

private:
    // Narrows each roller's valid range to what the stored range allows for
    // the selected hour and minute.
    void applyValidRanges();

    CustomLabel* m_pTitle = nullptr;
    ScrollLabel* m_pHour = nullptr;
    ScrollLabel* m_pMinute = nullptr;
    ScrollLabel* m_pSecond = nullptr;
    QHBoxLayout* m_pHLayout = nullptr;
    QVBoxLayout* m_pVLayout = nullptr;
    QTime m_minTime;
    QTime m_maxTime;
};

// A month calendar beside a time picker, with "OK" under them. "OK" sends
// the time only; the owner reads the date from the calendar.
class SKINKIT_EXPORT PickDateTimeWidget : public QWidget {
    Q_OBJECT
public:
    explicit PickDateTimeWidget(QWidget* parent = nullptr);
    ~PickDateTimeWidget() override;

    QCustomCalendarWidget* GetCalendar() const;
    PickTimeWidget* GetPickTimeWidget() const;
    void OnOKBtnClicked();

signals:
    void SigSelectTime(const QTime& time);

private:
    QCustomCalendarWidget* m_pCalendar = nullptr;
    PickTimeWidget* m_pTimeWidget = nullptr;
    QHBoxLayout* m_pHLayout = nullptr;
    CustomPushButton* m_pOKBtn = nullptr;
    QVBoxLayout* m_pVLayout = nullptr;
};
