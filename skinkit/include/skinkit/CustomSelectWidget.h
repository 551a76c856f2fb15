#pragma once

#include "skinkit/CustomLineEdit.h"
#include "skinkit/SkinkitExport.h"

// A field whose button asks the owner to choose something.
class SKINKIT_EXPORT CustomSelectWidget : public CustomLineEdit {
    Q_OBJECT
public:
    explicit CustomSelectWidget(QWidget* parent = nullptr);
    ~CustomSelectWidget() override;

    void cSetSelectBtnImg(const QString& path, Custom::ItemStatus status = Custom::Normal);

signals:
    void SigSelectBtn();

private slots:
    void OnBtnSelect();
};
