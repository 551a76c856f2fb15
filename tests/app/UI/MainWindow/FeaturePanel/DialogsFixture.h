#pragma once

// The feature panel's dialogs over the panel's own wiring (PanelWiring):
// the virtual cameras of a configuration written for each case, the boxes
// the dialogs raise answered and kept, and device files built as the
// cameras hold them.

#include "FeaturePanelFixture.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace FeaturePanelTest {

// While it lives: every message box or save hint that comes up is read
// (its labels' texts, one string per box) and closed.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer();
    ~BoxAnswerer() override;
    const QStringList& seen() const { return m_seen; }
    // True when a box seen held the text; white space does not count, as
    // a box breaks its lines where it likes.
    bool saw(const QString& text) const;
    void answerNow();

private:
    QTimer* m_timer = nullptr;
    QStringList m_seen;
};

// A device file container of the kind the cameras hold: 16-bit big-endian
// values ("Unit:2 Valid:3 Endian:B"), its CRC after them; its text form has
// one decimal value a line.
QByteArray deviceContainer(const QList<quint16>& values);
// The values of such a container (empty when it is none).
QList<quint16> containerValues(const QByteArray& container);

class DialogWiring : public PanelWiring {
public:
    // The case tables' steps reach the wiring from outside the fixture.
    using PanelWiring::camera;
    using PanelWiring::connectRead;
    using PanelWiring::m_panel;

    // The default devices, with lines added to the colour camera's section
    // (VKGC0002) and devices appended, loaded as the SDK's configuration.
    bool loadDevices(const QString& colourLines, const QString& moreDevices = QString());
    // The colour camera's file store, and one file in it.
    static QString storeFolder(const char* serial);
    static bool writeStoreFile(const char* serial, const QString& name, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);
    static bool writeFile(const QString& path, const QByteArray& bytes);
    // A fresh folder below the data root.
    static QString folder(const QString& name);
};

} // namespace FeaturePanelTest
