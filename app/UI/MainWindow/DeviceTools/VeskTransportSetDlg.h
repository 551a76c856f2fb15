#pragma once

#include <skinkit/CustomMainWindow.h>

#include <vector>

class CustomLabel;
class CustomSpinBox;
class QCameraTask;

// What the transport settings dialogs (USB3 Vision transfer, GVCP, GVSP)
// share: rows of a caption, a spin box and a unit over one SDK-held setting
// of an open camera, read through its task when the dialog is built and
// written back on OK. A row whose read failed is disabled; OK writes only
// the rows the user changed (a value the SDK gave outside the row's range
// is shown clamped and left alone) and, when a write fails, says so and
// keeps the dialog open. Nothing is written while the camera grabs. Built,
// run and destroyed on the GUI thread by the device list.
class VeskTransportSetDlg : public CustomMainWindow {
    Q_OBJECT
public:
    // One setting: the task's getter and setter, the range, and the shift
    // between the SDK's value and the one shown (10: bytes shown as KB).
    struct Row {
        const char* caption;
        const char* unit; // nullptr: none
        int minimum;
        int maximum;
        unsigned (QCameraTask::*read)(unsigned&);
        unsigned (QCameraTask::*write)(unsigned);
        int shift;
    };
    // How a failed read ends the filling.
    enum class ReadRule {
        GoOn, // the next row is still read
        Stop, // the filling ends there; its status is the init result
    };

    ~VeskTransportSetDlg() override;

    void cOnOKClicked() override;
    // Shown, the window grows when its rows need more room than its size
    // leaves inside the title bar, button bar and frame.
    void setVisible(bool visible) override;

    // For tests and screenshots.
    int rowCount() const { return int(m_rows.size()); }
    CustomSpinBox* spinBox(int row) const;
    CustomLabel* caption(int row) const;

protected:
    VeskTransportSetDlg(long cameraId, const char* title, std::vector<Row> rows, ReadRule rule,
        bool stretchAround, QWidget* parent);

    // The status of the last read made while filling, 0 at start.
    int m_nInitResult = 0;

private:
    struct Line {
        Row row;
        CustomLabel* caption = nullptr;
        CustomSpinBox* spin = nullptr;
        CustomLabel* unit = nullptr;
        bool read = false;
        int shown = 0; // the value shown after filling or the last write
    };

    void initUI(bool stretchAround);
    void initData();
    QCameraTask* camera() const;

    QWidget* m_pCentral = nullptr;
    bool m_bFitted = false;
    long m_lCameraId;
    ReadRule m_eRule;
    std::vector<Line> m_rows;
};
