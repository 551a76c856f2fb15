#pragma once

#include <skinkit/CustomMainWindow.h>

class QPropertyLineEdit;

// The dialog that asks for a camera's new user ID, with the feature
// browser's line edit of a string node holding the current one. GUI thread
// only.
class VeskRenameUserId : public CustomMainWindow {
    Q_OBJECT
public:
    explicit VeskRenameUserId(QWidget* parent = nullptr);

    // The current user ID and the node's maximum length; false when an
    // allocation fails.
    bool InitWidget(const QString& userId, int maxLength);
    // The editor's text as the node takes it (cut to the node's length).
    QString GetCameraUserNameID();
    void Release();
    QPropertyLineEdit* editor() const { return m_pEdit; }

private:
    QPropertyLineEdit* m_pEdit = nullptr;
};
