// Pictures of a feature page in each built-in skin, for looking at the
// skins:  app_feature_gallery [output folder] [rcc folder]
#include "FeaturePageFixture.h"
#include "TextFit.h"

#include <QApplication>
#include <QDir>
#include <QResource>
#include <QVBoxLayout>

#include <cstdio>

using namespace FeatureTest;

namespace {

// One id serves the whole run: the page is reset to it, and its rows are requested, expanded and
// finally removed under it, so these calls must agree.
constexpr long kCamera = 1;

// The rows of a camera's feature tree: favourites, categories in three
// levels, Chinese names for the other language.
Item* galleryRows(TestPage* page)
{
    // The main loop finds groups by position: child 0 is the favourites, 1 ImageFormatControl, 2
    // AnalogControl. New groups therefore belong after these three, as DigitalIOControl does.
    Item* root = buildThreeLevels(page);
    root->child(0)->value()->m_strDisplayName = QStringLiteral("Favorites");
    Item* digital = category(page, root, QStringLiteral("DigitalIOControl"));
    leaf(page, digital, QStringLiteral("LineSelector"), QStringLiteral("Enumeration"));
    leaf(page, digital, QStringLiteral("LineMode"), QStringLiteral("Enumeration"));
    leaf(page, digital, QStringLiteral("LineInverter"), QStringLiteral("Boolean"));
    Item* hiddenLeaf = leaf(page, digital, QStringLiteral("LineStatusAll"));
    hiddenLeaf->setVisible(false, -1);
    return root;
}

} // namespace

// Three skins in two languages give up to six pictures. A failure is counted and the run goes on,
// so one run reports every problem; a single one makes the exit code 1.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the default has to be in
    // place before that; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempDataRoot root;
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString rccDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(SKINKIT_RCC_DIR);
    QDir().mkpath(outDir);
    Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
    int failures = 0;
    for (const QString skin : { "Default", "GrayWhite", "Blue" }) {
        const QString rcc = QStringLiteral("%1/Skinkit_%2.rcc").arg(rccDir, skin);
        if (!QResource::registerResource(rcc)) {
            std::fprintf(stderr, "cannot register %s\n", qPrintable(rcc));
            ++failures;
            // A skin that cannot be registered counts as one failure, though both its pictures are
            // left out.
            continue;
        }
        Custom::changeSkin();
        Custom::setLanguage(Custom::En_us);
        for (const QString language : { "ENG", "CH" }) {
            QLocalCfg::Instance()->m_strFeatureLangue = language;
            TestPage page;
            // creatRootItem returns null while m_build is empty, so this comes before the rows are
            // requested.
            page.m_build = &galleryRows;
            auto* layout = new QVBoxLayout(&page);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(page.treeView());
            page.resize(360, 560);
            page.resetCamaraID(kCamera);
            Item* rows = page.getRootItem(kCamera, false);
            const QMap<QString, QString> chinese = { { "VeskCustom_Favorites", "收藏夹" },
                { "ImageFormatControl", "图像格式控制" }, { "Width", "宽度" }, { "Height", "高度" },
                { "Binning", "像素合并" }, { "BinningHorizontal", "水平合并" },
                { "BinningVertical", "垂直合并" }, { "AnalogControl", "模拟控制" }, { "Gain", "增益" },
                { "Gamma", "伽马" }, { "DigitalIOControl", "数字IO控制" }, { "LineSelector", "IO线选择" },
                { "LineMode", "IO模式" }, { "LineInverter", "电平反转" } };
            page.m_trans = chinese;
            page.translate();
            for (const char* name : { "Width", "Gain" }) {
                Item* source = nullptr;
                // Width turns up in the first group, which ends its search; Gain is missing there
                // and comes from the second. The favourites group is left out, so a copy is not
                // taken for its source.
                for (Item* group : { rows->child(1), rows->child(2) }) {
                    if (!source)
                        source = page.getItemByNodeName(QString::fromLatin1(name), group);
                }
                addFavorite(&page, rows->child(0), source);
            }
            page.treeView()->propertyModel()->addItems(rows->child(0), 0);
            rows->child(0)->setExpanded(true, kCamera);
            page.treeView()->expandAll();
            // Selects Gain, the first row of AnalogControl, so that each picture also shows the
            // skin's current row.
            page.treeView()->setCurrentIndex(
                page.treeView()->propertyModel()->indexFromItem(rows->child(2)->child(0), 0));
            page.show();
            // Lets pending show and layout events run before the texts are measured and the page
            // is grabbed.
            QApplication::processEvents();
            const QString png = QStringLiteral("%1/FeaturePage_%2_%3.png").arg(outDir, skin, language);
            // Every text of the picture fits where it is drawn.
            for (const QString& cut : TextFit::overflows(&page)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(png), qPrintable(cut));
                ++failures;
            }
            if (!page.grab().save(png)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(png));
            }
            page.removeCameraID(kCamera);
        }
        // Each page was destroyed at the end of its language round, so no widget built for this
        // skin outlives its resources.
        QResource::unregisterResource(rcc);
    }
    QLocalCfg::ReleaseInstance();
    return failures == 0 ? 0 : 1;
}
