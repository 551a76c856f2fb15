#pragma once

#include <skinkit/CustomMainWindow.h>

class CustomLabel;
class VeskFileAccessProgress;

// The window that runs modally over the file access dialog while a device
// file moves: the byte bar, "n/m bytes imported..." (or exported) and the
// percentage. It has no title-bar controls and no buttons: only the end of
// the transfer closes it. Reused for every transfer of its dialog. GUI
// thread only.
class VeskProgressDialog : public CustomMainWindow {
    Q_OBJECT
public:
    VeskProgressDialog(bool isImport, QWidget* parent = nullptr);

    // Resets the window for a new transfer in that direction.
    void initInfo(bool isImport);
    // Ignored while the total is unchanged; the percentage stays.
    void setTotalBytes(qint64 total);
    // Ignored until a total other than 0 is known.
    void setCurBytes(qint64 done);

    VeskFileAccessProgress* bar() const { return m_pProgress; }
    CustomLabel* percentLabel() const { return m_pPercentLabel; }
    CustomLabel* bytesLabel() const { return m_pBytesLabel; }
    bool isImport() const { return m_bImport; }

private:
    void initUI();
    void writeBytes(qint64 done, qint64 total);

    bool m_bImport = true;
    VeskFileAccessProgress* m_pProgress = nullptr;
    CustomLabel* m_pPercentLabel = nullptr;
    CustomLabel* m_pBytesLabel = nullptr;
};
