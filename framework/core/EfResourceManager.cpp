/*
 * Holds the application's pictures in a fixed array, one slot per name, and decodes each when it
 * is first asked for. LoadBmps builds the slots and the name index; GetBmp fills a slot at the
 * present scale. Pictures for other scales wait in m_mSets, keyed by iQuarters: SetScale swaps
 * them with the slots, and DecodeAhead prepares them one at a time for the scales given to
 * SetScalesAhead. The slots themselves stay in place over a change of scale, so pointers from
 * GetBmp hold until the pictures are unloaded.
 */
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
    // A manager without a name table is valid: it succeeds with no pictures.
    if (!names || count <= 0 || stride <= 0) return true;
    try {
        m_pLoaded.reset(new uint8_t[size_t(count)]());
        m_pBitmaps.reset(new CHfcBmp[size_t(count)]);
        for (long i = 0; i < count; ++i) {
            const char* field = names + i * stride;
            // A name may fill its whole field without a terminator, hence strnlen bounded by the
            // stride. For a name listed twice, the first index stands.
            m_mIndexByName.emplace(std::string(field, strnlen(field, size_t(stride))), int32_t(i));
        }
    } catch (...) {
        UnloadBmps();
        return false;
    }
    // Set last, so the index checks elsewhere admit nothing until both arrays and the index are
    // complete.
    m_iCount = int32_t(count);
    return true;
}

void CEfResourceManager::UnloadBmps() {
    for (int32_t i = m_iCount - 1; i >= 0; --i) m_pBitmaps[i].Destroy();
    m_pBitmaps.reset();
    m_pLoaded.reset();
    m_mIndexByName.clear();
    m_mSets.clear();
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
        Decode(index, m_mScale, &m_pBitmaps[index]);
    }
    return &m_pBitmaps[index];
}

void CEfResourceManager::Decode(long index, const tagHfcScale& scale, CHfcBmp* bmp) {
    long count = 0, stride = 0;
    const char* names = GetBmpNames(&count, &stride);
    if (!names || index >= count) return;
    char name[256] = {};
    // At most 255 bytes are copied into the zeroed buffer, so the name is terminated even when the
    // field is not.
    std::memcpy(name, names + index * stride, std::min<size_t>(size_t(stride), sizeof name - 1));
    bmp->LoadPNG(name, scale);
}

// Answers the set for that scale, making an empty one if needed, or null when memory runs out;
// callers must allow for null.
CEfResourceManager::tagSet* CEfResourceManager::MakeSet(int32_t quarters) {
    auto it = m_mSets.find(quarters);
    if (it != m_mSets.end()) return &it->second;
    tagSet set;
    set.pBitmaps.reset(new (std::nothrow) CHfcBmp[size_t(m_iCount)]);
    set.pReady.reset(new (std::nothrow) uint8_t[size_t(m_iCount)]());
    if (!set.pBitmaps || !set.pReady) return nullptr;
    try {
        return &m_mSets.emplace(quarters, std::move(set)).first->second;
    } catch (...) {
        return nullptr;
    }
}

void CEfResourceManager::DropSetsNotKept() {
    for (auto it = m_mSets.begin(); it != m_mSets.end();) {
        const bool ahead =
            std::find(m_aAhead.begin(), m_aAhead.end(), tagHfcScale{it->first}) != m_aAhead.end();
        if (ahead || it->first == m_mLeft.iQuarters)
            ++it;
        else
            it = m_mSets.erase(it);
    }
}

// Going from iQuarters 4 to 8, the pictures in use move to set 4, those ready in set 8 move into
// the slots, and the remaining loaded ones are decoded now. Slots never asked for are skipped and
// decode at the new scale on first use.
void CEfResourceManager::SetScale(const tagHfcScale& scale) {
    if (scale == m_mScale || scale.iQuarters <= 0) return;
    const tagHfcScale left = m_mScale;
    m_mScale = scale;
    auto found = m_mSets.find(scale.iQuarters);
    // This pointer is used after MakeSet may have inserted another set, so m_mSets must be a
    // container whose entries stay put on insertion.
    tagSet* ready = found == m_mSets.end() ? nullptr : &found->second;
    // The present pictures go to the set of the scale left; without memory for it they are
    // decoded again when the window steps back.
    tagSet* kept = m_iCount > 0 ? MakeSet(left.iQuarters) : nullptr;
    for (int32_t i = 0; i < m_iCount; ++i) {
        if (!m_pLoaded[i]) continue;
        if (kept) {
            // Only the picture is exchanged, not the bitmap object, which callers may be pointing
            // at.
            kept->pBitmaps[i].SwapPicture(m_pBitmaps[i]);
            kept->pReady[i] = 1;
        }
        if (ready && ready->pReady[i]) {
            m_pBitmaps[i].SwapPicture(ready->pBitmaps[i]);
        } else {
            Decode(i, scale, &m_pBitmaps[i]);
        }
    }
    // No set is kept for the present scale: its pictures are the bitmaps themselves.
    if (ready) m_mSets.erase(scale.iQuarters);
    // Must precede the clean-up, which would otherwise drop the set just filled, unless it is
    // among the scales ahead.
    m_mLeft = left;
    DropSetsNotKept();
}

void CEfResourceManager::SetScalesAhead(const std::vector<tagHfcScale>& scales) {
    try {
        m_aAhead = scales;
    } catch (...) {
        m_aAhead.clear();
    }
    // The scale left is kept only as one of those ahead now: a jump back to 100 % from 200 %
    // does not hold the largest set for a jump the other way.
    m_mLeft = m_mScale;
    DropSetsNotKept();
}

// Decodes at most one picture per call, so the work can be spread out. True means one was tried
// and more may remain; false means nothing is left to do or there was no memory for a set.
bool CEfResourceManager::DecodeAhead() {
    for (const tagHfcScale& scale : m_aAhead) {
        if (scale == m_mScale || scale.iQuarters <= 0) continue;
        for (int32_t i = 0; i < m_iCount; ++i) {
            // Only pictures already in use at the present scale are prepared.
            if (!m_pLoaded[i]) continue;
            auto it = m_mSets.find(scale.iQuarters);
            if (it != m_mSets.end() && it->second.pReady[i]) continue;
            tagSet* set = MakeSet(scale.iQuarters);
            if (!set) return false;
            // Marked before decoding, whatever the outcome: a picture that does not decode would
            // otherwise be picked again on each call, and the answer would never become false.
            set->pReady[i] = 1;
            Decode(i, scale, &set->pBitmaps[i]);
            return true;
        }
    }
    return false;
}

// Only asks and never decodes. Ready means that decoding was tried, so the picture may still be
// empty.
bool CEfResourceManager::IsReadyAt(long index, const tagHfcScale& scale) const {
    if (index < 0 || index >= m_iCount || !m_pLoaded[index]) return false;
    if (scale == m_mScale) return true;
    auto it = m_mSets.find(scale.iQuarters);
    return it != m_mSets.end() && it->second.pReady[index];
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
