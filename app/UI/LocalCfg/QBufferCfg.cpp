#include "QBufferCfg.h"

#include "VeskCfgPageLook.h"

#include <QLocalCfg.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSpinBox.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <new>

namespace {

template <class T> void drop(T*& p)
{
    delete p;
    p = nullptr;
}

CustomSpinBox* bufferSpin(QWidget* parent, int minimum, int maximum)
{
    auto* spin = new (std::nothrow) CustomSpinBox(parent, Custom::GrayWhite);
    if (!spin)
        return nullptr;
    spin->setFixedSize(182, 32);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(1);
    return spin;
}

} // namespace

QBufferCfg::QBufferCfg(QWidget* parent)
    : CustomWidget(parent)
{
    if (!InitWidget())
        throw std::bad_alloc();
    VeskCfgPageLook::pageBackground(this);
}

QBufferCfg::~QBufferCfg()
{
    Release();
}

bool QBufferCfg::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    Initialize();
    return true;
}

bool QBufferCfg::InitCtrl()
{
    using namespace VeskCfgPageLook;
    m_pSDKBufferName = name(tr("Buffers for Getting Stream"), this);
    m_pSDKBufferSpin = bufferSpin(this, 2, 1000000);
    m_pSDKBufferUnit = name(tr("Buffers"), this);
    m_pSDKBufferTip
        = explanation(tr("Increasing the buffer count can make streaming more tolerant to missing "
                         "frame,but at the expense of using more memory and increasing latency."),
            this);
    m_pSeparator = new (std::nothrow) QFrame(this);
    if (m_pSeparator) {
        m_pSeparator->setFrameShape(QFrame::HLine);
        m_pSeparator->setFrameShadow(QFrame::Sunken);
        m_pSeparator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    m_pSaveBufferName = name(tr("Buffers for Capture and Recording"), this);
    m_pSaveBufferSpin = bufferSpin(this, 1, 10000);
    m_pSaveBufferUnit = name(tr("Buffers"), this);
    m_pSaveBufferTip
        = explanation(tr("Increasing the buffers can avoid dropping frame under high frame rate and "
                         "get as many images as possible during capture and recording, which will "
                         "cost more memory."),
            this);
    m_pLayout = new (std::nothrow) QVBoxLayout(this);
    m_pSDKRow = new (std::nothrow) QHBoxLayout;
    m_pSaveRow = new (std::nothrow) QHBoxLayout;
    for (QObject* made : std::initializer_list<QObject*> { m_pSDKBufferName, m_pSDKBufferSpin,
             m_pSDKBufferUnit, m_pSDKBufferTip, m_pSeparator, m_pSaveBufferName, m_pSaveBufferSpin,
             m_pSaveBufferUnit, m_pSaveBufferTip, m_pLayout, m_pSDKRow, m_pSaveRow })
        if (!made)
            return false;
    return true;
}

bool QBufferCfg::InitLayout()
{
    return VeskCfgPageLook::englishLayout() ? InitEngLayout() : InitChLayout();
}

bool QBufferCfg::InitEngLayout()
{
    return layOut(true);
}

bool QBufferCfg::InitChLayout()
{
    return layOut(false);
}

bool QBufferCfg::layOut(bool english)
{
    if (!m_pLayout)
        return false;
    const int side = english ? 38 : 48;
    m_pLayout->setContentsMargins(side, 26, side, 0);
    m_pLayout->setSpacing(8);
    const int nameWidth = english ? 259 : 130;
    const int spinWidth = english ? 120 : 182;
    const struct {
        QHBoxLayout* row;
        CustomLabel* name;
        CustomSpinBox* spin;
        CustomLabel* unit;
    } rows[] = { { m_pSDKRow, m_pSDKBufferName, m_pSDKBufferSpin, m_pSDKBufferUnit },
        { m_pSaveRow, m_pSaveBufferName, m_pSaveBufferSpin, m_pSaveBufferUnit } };
    for (const auto& r : rows) {
        r.name->setFixedWidth(nameWidth);
        r.spin->setFixedWidth(spinWidth);
        r.row->setContentsMargins(0, 0, 0, 0);
        r.row->addWidget(r.name);
        r.row->addWidget(r.spin);
        r.row->addWidget(r.unit);
        if (english)
            r.row->addStretch();
    }
    m_pLayout->addLayout(m_pSDKRow);
    m_pLayout->addWidget(m_pSDKBufferTip);
    m_pLayout->addSpacing(10);
    m_pLayout->addWidget(m_pSeparator);
    m_pLayout->addSpacing(10);
    m_pLayout->addLayout(m_pSaveRow);
    m_pLayout->addWidget(m_pSaveBufferTip);
    m_pLayout->addStretch();
    return true;
}

bool QBufferCfg::InitSignals()
{
    return true;
}

void QBufferCfg::Initialize()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !m_pSDKBufferSpin)
        return;
    m_pSDKBufferSpin->setValue(cfg->GetSDKBufferSize());
    if (!m_pSaveBufferSpin)
        return;
    // The spin box shows a hand-edited count clamped to its range, and OK
    // saves it so.
    m_pSaveBufferSpin->setValue(cfg->GetImgSaveBufferSize());
}

void QBufferCfg::SaveCfgInfo()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !m_pSDKBufferSpin)
        return;
    cfg->SetSDKBufferSize(m_pSDKBufferSpin->value());
    if (!m_pSaveBufferSpin)
        return;
    cfg->SetImgSaveBufferSize(m_pSaveBufferSpin->value());
}

void QBufferCfg::Release()
{
    // Rows placed in the page layout go with it; rows never placed first.
    for (QHBoxLayout** row : { &m_pSDKRow, &m_pSaveRow }) {
        if (*row && !(*row)->parent())
            delete *row;
        *row = nullptr;
    }
    delete m_pLayout;
    m_pLayout = nullptr;
    drop(m_pSDKBufferName);
    drop(m_pSDKBufferSpin);
    drop(m_pSDKBufferUnit);
    drop(m_pSDKBufferTip);
    drop(m_pSaveBufferName);
    drop(m_pSaveBufferSpin);
    drop(m_pSaveBufferUnit);
    drop(m_pSaveBufferTip);
}
