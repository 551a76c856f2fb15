#pragma once

#include "skinkit/CustomLineEdit.h"
#include "skinkit/SkinkitExport.h"

// Read-only path field whose button can open a folder dialog, or a file
// dialog when a filter is given.
class SKINKIT_EXPORT CustomFolderSelectWidget : public CustomLineEdit {
    Q_OBJECT
public:
    explicit CustomFolderSelectWidget(QWidget* parent = nullptr, QString filter = QString());
    ~CustomFolderSelectWidget() override;

    void cSetAutoSelectFolder(bool enable);

public slots:
    void OnBtnSelectFolder();

private:
    QString m_strFilter;
};
