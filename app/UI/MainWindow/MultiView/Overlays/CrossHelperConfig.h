#pragma once

#include <QObject>
#include <QString>

// The persistent values of one camera view's cross line, kept per camera in
// "CrossHelperConfig.ini" of the program-data folder under a group named by
// the camera's serial number. A view without a serial number (empty group)
// keeps its values in memory only and never reads or writes the file.
//
// The setters neither check nor clamp: the overlay clamps the position when
// it uses it. GUI thread only.
class CrossHelperConfig : public QObject {
    Q_OBJECT
public:
    // The group name is the camera's serial number as the device gives it.
    // Reads the stored values of the group at once.
    explicit CrossHelperConfig(const QString& groupName, QObject* parent = nullptr);
    // Writes the values back.
    ~CrossHelperConfig() override;

    void InitCrossHelperConfig();
    void SaveCrossHelperConfig();

    // The file all groups share.
    static QString filePath();
    // The INI group of a serial number: device text filtered into one group,
    // empty for an empty serial.
    static QString groupOf(const QString& serial);

    // The group actually used in the file.
    QString GetGroupName() const { return m_strGroup; }

    bool GetCrossIsImageCoor() const { return m_bImageCoor; }
    void SetCrossIsImageCoor(bool on) { m_bImageCoor = on; }
    int GetCrossX() const { return m_nX; }
    void SetCrossX(int x) { m_nX = x; }
    int GetCrossY() const { return m_nY; }
    void SetCrossY(int y) { m_nY = y; }
    int GetCrossThickness() const { return m_nThickness; }
    void SetCrossThickness(int thickness) { m_nThickness = thickness; }
    bool GetCrossCentral() const { return m_bCentral; }
    void SetCrossCentral(bool on) { m_bCentral = on; }
    QString GetCrossColor() const { return m_strColor; }
    void SetCrossColor(const QString& name) { m_strColor = name; }
    bool GetCrossEnableZoom() const { return m_bEnableZoom; }
    void SetCrossEnableZoom(bool on) { m_bEnableZoom = on; }
    bool GetCrossIsLocked() const { return m_bLocked; }
    void SetCrossLocked(bool on) { m_bLocked = on; }

    // The name (#rrggbb) of the skin's cross-line colour.
    static QString defaultColor();

private:
    QString m_strGroup;
    bool m_bImageCoor = false;
    int m_nX = -1;
    int m_nY = -1;
    int m_nThickness = 3;
    bool m_bCentral = true;
    QString m_strColor;
    bool m_bEnableZoom = false;
    bool m_bLocked = false;
};
