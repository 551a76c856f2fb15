#pragma once

#include <skinkit/CustomMainWindow.h>

class CustomLabel;
class QProgressBar;

// The small modal window shown while a firmware upload runs: a bar of the
// overall progress and the warning not to disconnect the device. No title
// bar button: the upload's result closes it. GUI thread only.
class VeskFirmwareUpdateProgressDialog : public CustomMainWindow {
    Q_OBJECT
public:
    // Throws std::bad_alloc when its controls cannot be built.
    explicit VeskFirmwareUpdateProgressDialog(QWidget* parent = nullptr);
    ~VeskFirmwareUpdateProgressDialog() override;

    void setWarningText(const QString& text);
    QProgressBar* progressBar() const { return m_pProgressBar; }
    CustomLabel* warningLabel() const { return m_pWarningLabel; }

public slots:
    void OnUpdateProgress(int nProgress);

private:
    bool initUI();

    QProgressBar* m_pProgressBar = nullptr;
    CustomLabel* m_pWarningLabel = nullptr;
};
