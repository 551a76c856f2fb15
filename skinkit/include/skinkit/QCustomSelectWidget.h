#pragma once

#include <QDate>

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class CustomSelectPrivate;

// The page on which the month calendar lets the user pick a year (20 years
// a page) or a month (the 12 months of one year). Cells outside the minimum
// and maximum look disabled but can still be chosen; "OK" sends the date
// being worked on. The selector never closes itself. GUI thread only.
class SKINKIT_EXPORT QCustomSelectWidget : public CustomWidget {
    Q_OBJECT
public:
    enum SelectType { SelectYear = 0, SelectMonth = 1 };
    Q_ENUM(SelectType)

    explicit QCustomSelectWidget(SelectType type, QWidget* parent = nullptr);
    ~QCustomSelectWidget() override;

    void setData(const QDate& current, const QDate& minimum, const QDate& maximum);

signals:
    void SigSelectDate(const QDate& selectDate);

private:
    CustomSelectPrivate* d;
};
