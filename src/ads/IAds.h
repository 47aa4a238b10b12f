#pragma once
// The contract of one ad-network adapter, with the run counter the waterfall
// keeps per network. The counter is shared by every kind of ad the network
// serves: a reward and a video count toward the same run.
#include <cstdint>
#include <functional>
#include <memory>

#include "ads/AdsTypes.h"

using RewardCallback = std::function<void(bool)>;

class IAds : public std::enable_shared_from_this<IAds> {
public:
    explicit IAds(int32_t count) : mIndex(0), mCount(count) {}
    virtual ~IAds() = default;
    IAds(const IAds&) = delete;
    IAds& operator=(const IAds&) = delete;

    [[nodiscard]] int32_t GetIndex() const { return mIndex; }
    [[nodiscard]] int32_t GetCount() const { return mCount; }
    [[nodiscard]] bool HasCount() const { return mCount > 0 && mIndex < mCount; }
    void IncreseIndex() { ++mIndex; }
    void ResetIndex() { mIndex = 0; }

    [[nodiscard]] virtual AdsType GetSdk() const = 0;
    virtual void OnCreate() = 0;
    virtual void OnRequest() = 0;
    // callback(true) follows only when the network reports that this very
    // rewarded show was watched to the end.
    virtual void OnPlayReward(RewardCallback callback) = 0;
    virtual void OnPlayInterteristal() = 0;
    virtual void OnPlayVideo() = 0;
    virtual void OnPlayBanner() = 0;
    virtual void OnDestroy() = 0;
    [[nodiscard]] virtual bool IsReady(IAdType type) = 0;

protected:
    int32_t mIndex;
    int32_t mCount;
};
