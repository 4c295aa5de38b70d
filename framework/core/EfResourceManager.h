#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/EfObject.h"
#include "platform/core/HfcScale.h"

class CHfcBmp;

// The interface's pictures by name: one bitmap per name of the application's table, each decoded
// from the resource "<name>.png" the first time it is asked for and kept until the end. A picture
// that is missing or does not decode stays an empty bitmap and is not tried again.
class CEfResourceManager : public CEfObject {
public:
    CEfResourceManager();
    ~CEfResourceManager() override;

    // The application's table: count names in fixed fields of stride bytes, each zero-terminated.
    virtual const char* GetBmpNames(long* count, long* stride) = 0;
    // Not used.
    virtual long GetBmpLoadCacheSize() { return 0; }

    // Builds the table of names and the empty bitmaps; decodes nothing. False without memory.
    bool LoadBmps();
    // Destroys the bitmaps, last to first, and forgets the names.
    void UnloadBmps();
    // The bitmap of an index, decoded on the first request; null outside the table.
    CHfcBmp* GetBmp(long index);
    // The bitmap of a name; null for a name not in the table.
    CHfcBmp* GetBmp(const char* name);
    int32_t GetCount() const { return m_iCount; }
    // The device scale the pictures are decoded at (100 % at first). A new scale brings every
    // picture already asked for from that scale's own set into the same bitmap, so that whoever
    // holds one keeps a valid pointer: those decoded ahead are taken as they are, the others
    // decoded now; a picture missing from the set stays empty. The pictures of the scale left are
    // kept for a step back, with those of the scales ahead; the rest are let go.
    void SetScale(const tagHfcScale& scale);
    const tagHfcScale& GetScale() const { return m_mScale; }
    // The scales whose pictures DecodeAhead makes ready, nearest first; pictures kept for any
    // other scale are let go, the one just left included.
    void SetScalesAhead(const std::vector<tagHfcScale>& scales);
    // Decodes one picture of a scale ahead that is in use at the present scale and not ready there
    // yet; false when there was none left (nothing was done).
    bool DecodeAhead();
    // True when the index's picture at scale is ready to be taken without decoding.
    bool IsReadyAt(long index, const tagHfcScale& scale) const;
    // True once the index was asked for (whether or not it decoded).
    bool IsLoaded(long index) const;
    // "ResourceManager": held by a layer while it copies its background to its window.
    CEfSemaphore* GetLock() const { return m_pLock; }

    // The singleton's set-up and tear-down.
    bool OnCreate() { return LoadBmps(); }
    void OnDestroy() { UnloadBmps(); }

    // The process-wide instance, or null.
    static CEfResourceManager* GetInstance() { return sm_pInstance; }

protected:
    // Kept by CEfResourceManagerSingleton.
    static CEfResourceManager* sm_pInstance;
    static int32_t sm_iRefCount;

private:
    int32_t m_iCount = 0;
    std::unique_ptr<uint8_t[]> m_pLoaded;
    std::unique_ptr<CHfcBmp[]> m_pBitmaps;
    CEfSemaphore* m_pLock;
    std::map<std::string, int32_t> m_mIndexByName;
    tagHfcScale m_mScale;
    // The pictures kept for other scales than the present one, by quarters: a bitmap for every
    // index and whether it holds that scale's picture.
    struct tagSet {
        std::unique_ptr<CHfcBmp[]> pBitmaps;
        std::unique_ptr<uint8_t[]> pReady;
    };
    std::map<int32_t, tagSet> m_mSets;
    std::vector<tagHfcScale> m_aAhead;
    // The scale left last, whose pictures are kept for a step back.
    tagHfcScale m_mLeft;

    // The picture of index at scale into bmp.
    void Decode(long index, const tagHfcScale& scale, CHfcBmp* bmp);
    tagSet* MakeSet(int32_t quarters);
    // Lets go of every set but those of the scales ahead and of the scale left.
    void DropSetsNotKept();
};

CEfResourceManager* GetResourceManager();
// The named picture, decoded on first use; null without a manager or for a name not in its table.
CHfcBmp* GetBitmap(const char* name);
CHfcBmp* GetBitmap(int index);
