// Records texts as stored under "Records": any text loads without harm into
// totals that are never negative and at most ten best runs, best first; what
// was loaded saves to a text that loads back to itself; and a run booked on
// top of it keeps the arithmetic defined (UBSan stops the run otherwise) and
// the best runs in order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Singleton.h"
#include "fuzz_support.h"
#include "platform/prefs.h"
#include "progress/Records.h"

namespace {

void checkShape(const Records& r) {
    const Records::Totals& t = r.totals();
    FUZZ_CHECK(t.runs >= 0 && t.points >= 0 && t.gems >= 0 && t.levelsWon >= 0 && t.revives >= 0);
    FUZZ_CHECK(t.seconds >= 0 && std::isfinite(t.seconds));
    FUZZ_CHECK(r.bestRuns().size() <= Records::kBestRuns);
    for (size_t i = 1; i < r.bestRuns().size(); ++i) FUZZ_CHECK(r.bestRuns()[i - 1].points >= r.bestRuns()[i].points);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Util::SingletonRegistry::resetAll();
    zel::install_prefs(zel::Prefs{});
    zel::prefs().set_string(Records::kStoreKey, text);

    Records& r = Records::Instance();
    checkShape(r);
    const std::string saved = r.toJson();
    Records again;
    again.fromJson(saved);
    FUZZ_CHECK(again.toJson() == saved);

    // A revived endless run booked twice, with the points the input ends on.
    int32_t points = 0;
    if (size >= 4) points = static_cast<int32_t>((data[size - 1] << 24) | (data[size - 2] << 16) | (data[size - 3] << 8) | data[size - 4]);
    if (points < 0) points = -(points + 1);
    r.beginRun(0, r.bestRuns().empty() ? 0 : r.bestRuns().front().points);
    r.startClock(0);
    r.bookRun(points / 2, 3, false, 61.5);
    r.addRevive();
    r.startClock(70);
    r.bookRun(points, 7, false, 3600);
    checkShape(r);
    // The run is among the best unless it scored nothing or ten beat it.
    const auto& best = r.bestRuns();
    const bool in = std::any_of(best.begin(), best.end(), [&](const Records::Run& b) { return b.points == points; });
    FUZZ_CHECK(points <= 0 || in || (best.size() == Records::kBestRuns && best.back().points >= points));
    Records reread;
    reread.fromJson(r.toJson());
    checkShape(reread);
    return 0;
}
