#pragma once

#include "TempDataRoot.h"

#include <IVeskFeatureNotify.h>
#include <QLocalCfg.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>

#include <QResource>
#include <QString>
#include <QThread>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace FeatureTest {

// One fresh data root for the whole program, the built Default skin (for
// colour keys and style sheets) and the settings store released at the end.
class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        const QString path = QStringLiteral(SKINKIT_RCC_DIR "/Skinkit_Default.rcc");
        ASSERT_TRUE(QResource::registerResource(path)) << path.toStdString();
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        ASSERT_NE(QLocalCfg::Instance(), nullptr);
    }
    void TearDown() override
    {
        VeskPropertyTreeItem::releaseTransInfo();
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

// A view that writes down every notice it gets, with the thread it came on.
class NoticeLog : public IVeskFeatureNotify {
public:
    enum Kind { Visible, Expanded, Value, Special };
    struct Notice {
        Kind kind;
        long cameraId;
        VeskPropertyTreeItem* item;
        int arg; // visible / expanded / type / special
        bool recreate;
        QThread* thread;
    };

    void itemVisibleChanged(long cameraId, VeskPropertyTreeItem* item, bool visible) override
    {
        add({ Visible, cameraId, item, visible, false, QThread::currentThread() });
    }
    void itemExpanded(long cameraId, VeskPropertyTreeItem* item, bool expanded) override
    {
        add({ Expanded, cameraId, item, expanded, false, QThread::currentThread() });
    }
    void itemValueChanged(long cameraId, VeskPropertyTreeItem* item, int type, bool recreate) override
    {
        add({ Value, cameraId, item, type, recreate, QThread::currentThread() });
        if (m_onValue)
            m_onValue(item);
    }
    void itemSpecialInfoChanged(long cameraId, VeskPropertyTreeItem* item, int special) override
    {
        add({ Special, cameraId, item, special, false, QThread::currentThread() });
    }

    QVector<Notice> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QVector<Notice> out;
        out.swap(m_notices);
        return out;
    }
    std::function<void(VeskPropertyTreeItem*)> m_onValue;

private:
    void add(const Notice& n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.append(n);
    }
    std::mutex m_mutex;
    QVector<Notice> m_notices;
};

// The language of feature names for the duration of a test.
class FeatureLanguage {
public:
    explicit FeatureLanguage(const QString& code)
        : m_previous(QLocalCfg::Instance()->m_strFeatureLangue)
    {
        QLocalCfg::Instance()->m_strFeatureLangue = code;
    }
    ~FeatureLanguage() { QLocalCfg::Instance()->m_strFeatureLangue = m_previous; }

private:
    QString m_previous;
};

} // namespace FeatureTest
