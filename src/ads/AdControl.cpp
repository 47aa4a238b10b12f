/*
 * Holds a loaded and a shown flag that callers set and read back. A repeated Init returns early
 * and leaves both flags as they stand.
 */
#include "ads/AdControl.h"

void AdControl::Init() {
    if (m_IsInit) return;
    m_AdInfo = std::make_unique<AdModels>();
    m_AdInfo->IsLoad(true);
    m_IsInit = true;
}

void AdControl::InitAdSDK() {
    if (m_AdInfo) m_AdInfo->IsLoad(true);
}

void AdControl::setAdIsLoad(bool v) {
    if (m_AdInfo) m_AdInfo->IsLoad(v);
}

bool AdControl::getAdIsLoad() const { return m_AdInfo && m_AdInfo->IsLoad(); }

void AdControl::setAdIsShow(bool v) {
    if (m_AdInfo) m_AdInfo->IsShow(v);
}

bool AdControl::getAdIsShow() const { return m_AdInfo && m_AdInfo->IsShow(); }
