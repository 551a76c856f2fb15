#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points TARVO_DATA_ROOT (the folder that stands in for "/opt") at a fresh
// temporary folder for the lifetime of the object and restores the previous
// value afterwards. Every test that touches settings or data files uses one.
class TempDataRoot {
public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    QString path() const { return m_dir.path(); }
    // A path inside the temporary root.
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
