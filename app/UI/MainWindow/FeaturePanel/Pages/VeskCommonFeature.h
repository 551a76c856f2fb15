#pragma once

#include <IVeskFeatureWidget.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCameraTask;
class QEvent;
class VeskFeatureTree;

// The node names of the page's three groups, in row order; names that begin
// with "Custom_" are rows the page makes itself.
const QStringList& getBasicFeatureList();
const QStringList& getISPFeatureList();
const QStringList& getTLFeatureList();
// Node name -> untranslated English text of the page's own rows.
const QMap<QString, QString>& getCommonTransMap();

// The "Common Features" page of the feature panel (page kind 1): the most
// used features of the current camera in three groups (basic acquisition,
// image signal processing, transport layer), shown as the camera's own
// feature-tree items, so that values, limits and access stay those of the
// tree and edits are written through it. Beside them three white-balance
// rows of its own: the red/green/blue selector and the ratio of the chosen
// colour, which stand for "BalanceRatioSelector" and "BalanceRatio", and the
// "White Balance" command that runs the software white-balance assistant
// (IVeskAnalysisTools) with the camera's ratios and colour matrix made
// neutral for the measurement and put back afterwards.
//
// Which of the three rows shows follows "BalanceWhiteAuto", the pixel format
// and the hue, saturation, gamma and colour-transformation switches: the page
// watches those items of the tree even where it does not show them.
//
// GUI thread only. The assistant runs a modal loop: the camera may be
// closed, or another made current, before it returns.
class VeskCommonFeature : public IVeskFeatureWidget {
    Q_OBJECT
public:
    enum UpdateWhiteBalanceType {
        UpdateWhiteBalance_SetUp = 0, // while the page's rows are built
        UpdateWhiteBalance_Value = 1, // a watched value changed
        UpdateWhiteBalance_Visible = 2, // a watched visibility changed
    };
    // The preparation's value of each ratio, the assistant's neutral ratio.
    static constexpr qint64 kNeutralRatio = 1024;

    explicit VeskCommonFeature(QWidget* parent = nullptr);
    ~VeskCommonFeature() override;

    bool setFeatureValue(const QString& tagName, const QString& nodeName, const QVariant& value) override;
    bool afterSetFeatureValue(const QString& nodeName) override;
    void itemValueChanged(VeskPropertyTreeItem* item) override;
    void itemVisibleStateChanged(VeskPropertyTreeItem* item) override;
    void itemSpecialInfoChanged(VeskPropertyTreeItem* item, int special) override;
    void removeCameraID(long cameraId) override;
    void updateValue() override;
    void createTransMap() override;
    VeskPropertyTreeItem* creatRootItem() override;
    void resetSpecialItemValue() override;
    bool watchesItem(const VeskPropertyTreeItem* item) const override;

    // Brings the white-balance rows in step with the tree after a change of
    // nodeName and applies their visibility rule; a null root stands for
    // the current camera's.
    void updateWhiteBalance(
        const QString& nodeName, UpdateWhiteBalanceType type, VeskPropertyTreeItem* root = nullptr);
    // Writes "BalanceRatioSelector" (an entry) or another white-balance node
    // (an integer) of the current camera straight through its task and, on
    // success, into the tree's item; false when anything is missing or the
    // write fails.
    bool setWhiteBalanceValue(const QString& nodeName, const QVariant& value);

signals:
    void SigAWB(long const& lCamID);

public slots:
    // The software white balance of the camera, when it is still the
    // current one.
    void onAWB(long const& lCamID);

protected:
    // A new skin repaints the background in its colour.
    void customEvent(QEvent* event) override;

private:
    void applySkinBackground();
    void applyWhiteBalanceVisibility(long cameraId, VeskFeatureTree* tree, QCameraTask* camera,
        VeskPropertyTreeItem* selectorRow, VeskPropertyTreeItem* ratioRow, VeskPropertyTreeItem* commandRow,
        bool synced);
    void syncSelectorRow(QCameraTask* camera, VeskPropertyTreeItem* row, VeskPropertyTreeItem* treeItem);
    void syncRatioRow(QCameraTask* camera, VeskPropertyTreeItem* row, VeskPropertyTreeItem* treeItem);
    // Writes the node straight to the camera and, on success, into the
    // item of the tree (when there is one).
    static bool writeWhiteBalance(long cameraId, VeskFeatureTree* tree, QCameraTask* camera,
        const QString& nodeName, const QVariant& value);
    // Puts the three ratios back, then leaves the selector at blue.
    static void restoreRatios(
        long cameraId, VeskFeatureTree* tree, QCameraTask* camera, const quint16 ratios[3]);

    // The tree items each camera's rows watch without showing them.
    QMap<long, QList<VeskPropertyTreeItem*>> m_mapWatched;
};
