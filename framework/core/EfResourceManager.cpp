#include "framework/core/EfResourceManager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"

CEfResourceManager* CEfResourceManager::sm_pInstance = nullptr;
int32_t CEfResourceManager::sm_iRefCount = 0;

CEfResourceManager::CEfResourceManager() : m_pLock(new (std::nothrow) CEfSemaphore(0, 1, "ResourceManager")) {
    SetMyNameText("ResourceManager");
}

CEfResourceManager::~CEfResourceManager() {
    UnloadBmps();
    EfRelease(m_pLock);
}

bool CEfResourceManager::LoadBmps() {
    UnloadBmps();
    long count = 0, stride = 0;
    const char* names = GetBmpNames(&count, &stride);
    if (!names || count <= 0 || stride <= 0) return true;
    try {
        m_pLoaded.reset(new uint8_t[size_t(count)]());
        m_pBitmaps.reset(new CHfcBmp[size_t(count)]);
        for (long i = 0; i < count; ++i) {
            const char* field = names + i * stride;
            m_mIndexByName.emplace(std::string(field, strnlen(field, size_t(stride))), int32_t(i));
        }
    } catch (...) {
        UnloadBmps();
        return false;
    }
    m_iCount = int32_t(count);
    return true;
}

void CEfResourceManager::UnloadBmps() {
    for (int32_t i = m_iCount - 1; i >= 0; --i) m_pBitmaps[i].Destroy();
    m_pBitmaps.reset();
    m_pLoaded.reset();
    m_mIndexByName.clear();
    m_iCount = 0;
}

bool CEfResourceManager::IsLoaded(long index) const {
    return index >= 0 && index < m_iCount && m_pLoaded[index];
}

CHfcBmp* CEfResourceManager::GetBmp(long index) {
    if (index < 0 || index >= m_iCount) return nullptr;
    if (!m_pLoaded[index]) {
        // Tried once: a picture that does not decode stays empty.
        m_pLoaded[index] = 1;
        Decode(index);
    }
    return &m_pBitmaps[index];
}

void CEfResourceManager::Decode(long index) {
    long count = 0, stride = 0;
    const char* names = GetBmpNames(&count, &stride);
    if (!names || index >= count) return;
    char name[256] = {};
    std::memcpy(name, names + index * stride, std::min<size_t>(size_t(stride), sizeof name - 1));
    m_pBitmaps[index].LoadPNG(name, m_mScale);
}

void CEfResourceManager::SetScale(const tagHfcScale& scale) {
    if (scale == m_mScale || scale.iQuarters <= 0) return;
    m_mScale = scale;
    for (int32_t i = 0; i < m_iCount; ++i)
        if (m_pLoaded[i]) Decode(i);
}

CHfcBmp* CEfResourceManager::GetBmp(const char* name) {
    if (!name) return nullptr;
    auto it = m_mIndexByName.find(name);
    return it == m_mIndexByName.end() ? nullptr : GetBmp(it->second);
}

CEfResourceManager* GetResourceManager() {
    return CEfResourceManager::GetInstance();
}

CHfcBmp* GetBitmap(const char* name) {
    CEfResourceManager* manager = GetResourceManager();
    CHfcBmp* bmp = manager ? manager->GetBmp(name) : nullptr;
    if (!bmp) HfcDebugPrintf("GetBitmap: no bitmap \"%s\"", name ? name : "");
    return bmp;
}

CHfcBmp* GetBitmap(int index) {
    CEfResourceManager* manager = GetResourceManager();
    return manager ? manager->GetBmp(long(index)) : nullptr;
}
