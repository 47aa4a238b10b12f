/*
 * Turns a recorded run into a compact binary string and back, checking it thoroughly on the way
 * in. write() feeds a Writer field by field in one fixed order and closes with a CRC-32. read()
 * walks a Reader through the same order, so a change to the layout on one side needs the same
 * change on the other. Frames, decisions and line points lean on the entry before them, so each
 * list can only be decoded from its start. The Reader keeps its first failure and gives zeros
 * afterwards, which lets read() carry on and ask ok() at chosen points.
 */
#include "run/replay/ReplayFile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>
#include <filesystem>

namespace replay {
namespace {

constexpr char kMagic[8] = {'Z', 'L', 'V', 'R', 'P', 'L', 'A', 'Y'};
// write() cuts the version and rules strings to this many bytes and read() refuses longer ones, so
// both sides must share the limit.
constexpr size_t kMaxVersionBytes = 64;
constexpr uint16_t kFormatVersionOnly = 1;
constexpr float kMaxFrameSeconds = 10;
constexpr float kMaxTurn = 1e6f;        // degrees in one frame
constexpr double kMaxClock = 1e9;       // seconds
// The line is kept as whole numbers at these scales: a z of 1.234 is stored as 1234, and so is an
// angle of 12.34. RunTape.cpp repeats both factors when it counts bytes, so they have to change
// together.
constexpr double kLineZScale = 1000;    // line z in thousandths
constexpr double kLineAngleScale = 100; // line turn in hundredths of a degree
constexpr double kMaxLineValue = 1e9;

// std::bit_cast, which not every standard library here has yet.
template <class To, class From>
To bits_of(const From& v) {
    // The sizes must agree, or the copy would run past v or drop part of it.
    static_assert(sizeof(To) == sizeof(From));
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// Which optional parts follow a frame's flag byte. kDt, kDrag and kKeys each announce a four-byte
// float, in that order; kStartKey is the value itself and adds nothing. With these four bits, 15
// is the largest valid byte.
enum FrameFlag : uint8_t { kDt = 1, kDrag = 2, kKeys = 4, kStartKey = 8 };

// Table-driven CRC-32 with the reflected polynomial, one byte at a time. The register starts as
// all ones, so leading zero bytes change the result, and is inverted at the end. The nine
// characters 123456789 give 0xCBF43926.
uint32_t crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Shifting v right by 63 gives all ones for a negative number and zero
// otherwise.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Builds the file in memory. Multi-byte values go out lowest byte first whatever the machine's own
// order, so the layout does not depend on the platform.
class Writer {
public:
    void bytes(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { little_endian(v); }
    void u32(uint32_t v) { little_endian(v); }
    void u64(uint64_t v) { little_endian(v); }
    void f32(float v) { u32(bits_of<uint32_t>(v)); }
    void f64(double v) { u64(bits_of<uint64_t>(v)); }
    // Seven bits per byte, lowest first, with the top bit set on every byte but the last. 300 goes
    // out as AC 02, and a full 64-bit value takes ten bytes.
    void var(uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<uint8_t>(v));
    }
    void svar(int64_t v) { var(zigzag(v)); }
    void str(std::string_view s) {
        var(s.size());
        bytes(s.data(), s.size());
    }
    std::string& out() { return out_; }

private:
    template <class U>
    void little_endian(U v) {
        for (size_t i = 0; i < sizeof v; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::string out_;
};

// Reads until the first fault; every read after it gives zero, and ok()
// stays false with the first reason.
class Reader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return in_.size() - pos_; }
    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    // Copies n bytes and moves on, or copies nothing and stays where it was. On failure out is
    // left untouched, so callers zero it beforehand to get the promised zero.
    bool take(void* out, size_t n) {
        if (!ok()) return false;
        if (left() < n) {
            fail("it ends too soon (truncated)");
            return false;
        }
        std::memcpy(out, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    uint8_t u8() {
        uint8_t v = 0;
        take(&v, 1);
        return v;
    }
    uint16_t u16() { return little_endian<uint16_t>(); }
    uint32_t u32() { return little_endian<uint32_t>(); }
    uint64_t u64() { return little_endian<uint64_t>(); }
    float f32() { return bits_of<float>(u32()); }
    double f64() { return bits_of<double>(u64()); }
    uint64_t var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = u8();
            if (!ok()) return 0;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                // The tenth byte may hold only the top bit.
                if (shift == 63 && b > 1) break;
                return v;
            }
        }
        fail("a number in it is malformed");
        return 0;
    }
    int64_t svar() { return unzigzag(var()); }
    // A signed number that must fit [lo, hi].
    int64_t ranged(int64_t lo, int64_t hi, const char* what) {
        const int64_t v = svar();
        if (ok() && (v < lo || v > hi)) fail(std::string(what) + " is out of range");
        return ok() ? v : 0;
    }
    // A count of items each taking at least min_bytes: more than the bytes
    // left can hold is damage, found before anything is reserved.
    size_t count(size_t min_bytes, const char* what) {
        const uint64_t n = var();
        // Dividing left() instead of multiplying n keeps a huge count from overflowing the test.
        // With 10 bytes left and two bytes per item, 5 passes and 6 fails. min_bytes must not be
        // zero.
        if (ok() && n > left() / min_bytes) fail(std::string("its ") + what + " count is larger than the file");
        return ok() ? static_cast<size_t>(n) : 0;
    }

private:
    template <class U>
    U little_endian() {
        uint8_t b[sizeof(U)] = {};
        take(b, sizeof b);
        U v = 0;
        for (size_t i = 0; i < sizeof b; ++i) v = static_cast<U>(v | static_cast<U>(b[i]) << (8 * i));
        return v;
    }

    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;
};

bool finite_in(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// No names or tags are written, so the order and width of these calls are the layout; read_start()
// must mirror them one for one.
void write_start(Writer& w, const Start& s) {
    w.svar(s.game_tp);
    w.svar(s.ball);
    w.svar(s.tube);
    w.svar(s.best_score);
    w.svar(s.lv);
    w.svar(s.lv_exp);
    w.svar(s.lv_exp_max);
    w.svar(s.gold);
    w.u8(static_cast<uint8_t>((s.sound ? 1 : 0) | (s.vibration ? 2 : 0)));
    w.u64(s.seed);
    w.u64(s.rng0);
    w.u64(s.rng1);
    w.f64(s.time);
    w.f64(s.unscaled_time);
    w.f64(s.fixed_time);
    w.f64(s.accumulator);
    w.u64(s.frame_count);
    w.f32(s.time_scale);
}

// Reads straight through without stopping at a failure: later fields come back as zeros, and the
// caller has to ask r.ok() before it uses the result.
Start read_start(Reader& r) {
    Start s;
    constexpr int64_t kI32Min = INT32_MIN, kI32Max = INT32_MAX;
    s.game_tp = static_cast<int32_t>(r.ranged(0, 50, "the game"));
    s.ball = static_cast<int32_t>(r.ranged(1, 51, "the ball skin"));
    s.tube = static_cast<int32_t>(r.ranged(1, 20, "the tube skin"));
    s.best_score = static_cast<int32_t>(r.ranged(0, kI32Max, "the best score"));
    s.lv = static_cast<int32_t>(r.ranged(kI32Min, kI32Max, "the level"));
    s.lv_exp = static_cast<int32_t>(r.ranged(kI32Min, kI32Max, "the experience"));
    s.lv_exp_max = static_cast<int32_t>(r.ranged(kI32Min, kI32Max, "the experience bar"));
    s.gold = r.svar();
    const uint8_t flags = r.u8();
    if (r.ok() && flags > 3) r.fail("its profile flags are unknown");
    s.sound = flags & 1;
    s.vibration = flags & 2;
    s.seed = r.u64();
    s.rng0 = r.u64();
    s.rng1 = r.u64();
    s.time = r.f64();
    s.unscaled_time = r.f64();
    s.fixed_time = r.f64();
    s.accumulator = r.f64();
    s.frame_count = r.u64();
    s.time_scale = r.f32();
    if (r.ok() && !(finite_in(s.time, 0, kMaxClock) && finite_in(s.unscaled_time, 0, kMaxClock) &&
                    finite_in(s.fixed_time, 0, kMaxClock) && finite_in(s.accumulator, 0, 1) &&
                    finite_in(s.time_scale, 0, 100)))
        r.fail("its clocks are out of range");
    if (r.ok() && s.rng0 == 0 && s.rng1 == 0) r.fail("its random source is empty");
    return s;
}

}  // namespace

uint32_t checksum(std::string_view bytes) { return crc32(bytes); }

// There is no default case, so a compiler that warns about switches can point at an Event added
// without a name. The question mark is for values outside the enum.
const char* event_name(Event e) {
    switch (e) {
        case Event::StartTouch: return "start";
        case Event::Pause: return "pause";
        case Event::Resume: return "resume";
        case Event::PauseHome: return "pause-home";
        case Event::Revive: return "revive";
        case Event::LevelUp: return "level-up";
        case Event::FailHome: return "home";
        case Event::Wheel: return "wheel";
        case Event::Spin: return "spin";
        case Event::Double: return "double";
        case Event::WheelHome: return "wheel-home";
    }
    return "?";
}

const char* end_name(Outcome::End e) {
    switch (e) {
        case Outcome::End::Left: return "left";
        case Outcome::End::Closed: return "closed";
        case Outcome::End::Cut: return "cut";
    }
    return "?";
}

// Follows the same tests as write(), so the two must change together. A first frame (previous is
// null) with a drag and no keys takes 1 + 4 + 4 = 9 bytes; a later one with the same time and no
// turn takes 1.
size_t frame_bytes(const FrameInput& f, const FrameInput* previous) {
    size_t n = 1;
    // Compared as bits, not as floats, so a time that is left out is restored exactly, down to the
    // sign of a zero.
    if (!previous || bits_of<uint32_t>(previous->dt) != bits_of<uint32_t>(f.dt)) n += 4;
    if (f.drag != 0) n += 4;
    if (f.keys != 0) n += 4;
    return n;
}

std::string write(const Replay& r) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.u16(kFormat);
    w.str(r.version.substr(0, kMaxVersionBytes));
    w.str(r.rules.substr(0, kMaxVersionBytes));
    write_start(w, r.start);

    w.var(r.frames.size());
    // Null for the first frame, which makes that frame carry its time; read() refuses a file where
    // it does not.
    const FrameInput* prev = nullptr;
    for (const FrameInput& f : r.frames) {
        uint8_t flags = 0;
        if (!prev || bits_of<uint32_t>(prev->dt) != bits_of<uint32_t>(f.dt)) flags |= kDt;
        if (f.drag != 0) flags |= kDrag;
        if (f.keys != 0) flags |= kKeys;
        if (f.start_key) flags |= kStartKey;
        w.u8(flags);
        if (flags & kDt) w.f32(f.dt);
        if (flags & kDrag) w.f32(f.drag);
        if (flags & kKeys) w.f32(f.keys);
        prev = &f;
    }

    w.var(r.notes.size());
    uint32_t last_frame = 0;
    for (const Note& n : r.notes) {
        // Stored as steps: notes at frames 5, 5 and 9 become 5, 0 and 4. The subtraction is
        // unsigned, so the notes must not go back in frame number or it wraps.
        w.var(n.frame - last_frame);
        last_frame = n.frame;
        // Event in bits 0 to 3, stage in bits 4 and 5, the answer in bit 6. A watched Revive (5)
        // at BeforeUpdate (1) packs to 0x55.
        w.u8(static_cast<uint8_t>(static_cast<uint8_t>(n.event) | (static_cast<uint8_t>(n.stage) << 4) |
                                  (n.ok ? 0x40 : 0)));
    }

    w.var(r.line.size());
    int64_t qz = 0, qa = 0;
    for (const LinePoint& p : r.line) {
        // Each position is rounded on its own and the step taken between rounded totals, so
        // rounding errors do not pile up along the line. For z of 0.5 and then 0.75 the steps are
        // 500 and 250.
        const auto z = static_cast<int64_t>(std::llround(p.z * kLineZScale));
        const auto a = static_cast<int64_t>(std::llround(p.angle * kLineAngleScale));
        w.svar(z - qz);
        w.svar(a - qa);
        qz = z;
        qa = a;
    }

    const Outcome& o = r.outcome;
    w.u8(static_cast<uint8_t>(o.end));
    w.svar(o.points);
    w.svar(o.gems);
    w.svar(o.revives);
    w.svar(o.segments);
    w.svar(o.crashes);
    w.u8(o.won ? 1 : 0);
    w.f32(o.crash_z);
    w.f32(o.crash_angle);
    w.svar(o.crash_frame);

    w.u32(crc32(w.out()));
    return std::move(w.out());
}

// Tests size, magic and format, then checksum, version and rules, and only then the run's own
// fields. The replay is built aside in out and moved into the result at the very end, so a refused
// file leaves result.replay empty.
ReadResult read(std::string_view bytes, std::string_view expected_version, std::string_view expected_rules) {
    ReadResult result;
    auto refuse = [&](std::string why) {
        result.error = "not a replay this game can play: " + why;
        return result;
    };
    if (bytes.size() > kMaxFileBytes) return refuse("it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("it is not a Zelvrin replay");
    // This reader also sees the four checksum bytes at the end, which is why the last check
    // expects exactly four left.
    Reader r(bytes.substr(sizeof kMagic));
    const uint16_t format = r.u16();
    if (!r.ok()) return refuse(r.error());
    if (format != kFormat && format != kFormatVersionOnly)
        return refuse("its format " + std::to_string(format) + " is not this game's (" + std::to_string(kFormat) + ")");
    // The version, then (format 2 on) the rules' digest: short printable text.
    auto text = [&](const char* what) {
        std::string s;
        const size_t len = r.count(1, what);
        if (r.ok() && len > kMaxVersionBytes) r.fail(std::string("its ") + what + " is too long");
        if (r.ok()) {
            s.resize(len);
            r.take(s.data(), len);
        }
        for (char c : s)
            if (r.ok() && (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E))
                r.fail(std::string("its ") + what + " is not text");
        return s;
    };
    // Read before the checksum is tested, because the messages below name the version even when
    // the sum is wrong.
    std::string version = text("version");
    std::string rules = format == kFormatVersionOnly ? std::string() : text("rules");
    if (!r.ok()) return refuse(r.error());
    // The checksum first: a damaged file says so, whatever else it holds.
    if (bytes.size() < sizeof kMagic + 4) return refuse("it ends too soon (truncated)");
    // The size test above keeps this subtraction in bounds: a format 1 file with an empty version
    // can reach that test with only 11 bytes.
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (crc32(body) != tail.u32()) {
        if (version != expected_version)
            return refuse("it was recorded by Zelvrin " + version + " (this is " + std::string(expected_version) +
                          "), or it is damaged");
        return refuse("it is damaged or truncated (its checksum does not match)");
    }
    if (version != expected_version)
        return refuse("it was recorded by Zelvrin " + version + "; this is Zelvrin " + std::string(expected_version));
    if (format != kFormatVersionOnly && rules != expected_rules)
        return refuse("it was recorded by another build of Zelvrin " + version + " whose rules (levels, tuning or " +
                      "replay format) differ from this one's, so it would not play the same");

    Replay out;
    out.version = std::move(version);
    out.rules = std::move(rules);
    out.start = read_start(r);

    const size_t frames = r.count(1, "frame");
    out.frames.reserve(frames);
    FrameInput prev;
    for (size_t i = 0; i < frames && r.ok(); ++i) {
        const uint8_t flags = r.u8();
        if (flags > 15) r.fail("a frame has unknown flags");
        // Without this the first frame would take the 0 seconds of the empty prev.
        if (i == 0 && !(flags & kDt)) r.fail("its first frame has no time");
        FrameInput f;
        f.dt = (flags & kDt) ? r.f32() : prev.dt;
        f.drag = (flags & kDrag) ? r.f32() : 0.0f;
        f.keys = (flags & kKeys) ? r.f32() : 0.0f;
        f.start_key = flags & kStartKey;
        if (r.ok() && !(finite_in(f.dt, 0, kMaxFrameSeconds) && finite_in(f.drag, -kMaxTurn, kMaxTurn) &&
                        finite_in(f.keys, -kMaxTurn, kMaxTurn)))
            r.fail("a frame's time or turn is out of range");
        // Flags say whether a turn is there; a zero written out is not canonical.
        if (r.ok() && (((flags & kDrag) && f.drag == 0) || ((flags & kKeys) && f.keys == 0)))
            r.fail("a frame holds an empty turn");
        out.frames.push_back(f);
        prev = f;
    }

    const size_t notes = r.count(2, "decision");
    out.notes.reserve(notes);
    uint64_t frame = 0;
    Note last{};
    for (size_t i = 0; i < notes && r.ok(); ++i) {
        // Kept in 64 bits and compared with the frame count before it is narrowed: that count is
        // bounded by the file size and fits uint32_t, while a damaged step may not.
        frame += r.var();
        const uint8_t b = r.u8();
        if (!r.ok()) break;
        const uint8_t event = b & 0x0F, stage = (b >> 4) & 0x03;
        const bool ok = b & 0x40;
        if (frame >= out.frames.size()) r.fail("a decision lies past the last frame");
        else if (b & 0x80 || event == 0 || event > kLastEvent || stage > 2) r.fail("a decision is unknown");
        else if (ok && event != static_cast<uint8_t>(Event::Revive) && event != static_cast<uint8_t>(Event::LevelUp))
            r.fail("a decision carries an answer it cannot have");
        if (!r.ok()) break;
        Note n{static_cast<uint32_t>(frame), static_cast<Stage>(stage), static_cast<Event>(event), ok};
        // Within a frame the stages may repeat but not go back, since playback hands decisions on
        // in list order.
        if (i > 0 && n.frame == last.frame && n.stage < last.stage) r.fail("its decisions are out of order");
        out.notes.push_back(n);
        last = n;
    }

    const size_t points = r.count(2, "line");
    out.line.reserve(points);
    int64_t qz = 0, qa = 0;
    constexpr auto kMaxZ = static_cast<int64_t>(kMaxLineValue * kLineZScale);
    constexpr auto kMaxA = static_cast<int64_t>(kMaxLineValue * kLineAngleScale);
    for (size_t i = 0; i < points && r.ok(); ++i) {
        const int64_t dz = r.ranged(-kMaxZ, kMaxZ, "a step of the line");
        const int64_t da = r.ranged(-kMaxA, kMaxA, "a turn of the line");
        // Each step was held to the limit and the total is checked on every turn of the loop, so
        // the sums cannot overflow int64_t.
        qz += dz;
        qa += da;
        if (r.ok() && (qz < -kMaxZ || qz > kMaxZ || qa < -kMaxA || qa > kMaxA)) r.fail("its line runs out of range");
        out.line.push_back({static_cast<float>(static_cast<double>(qz) / kLineZScale),
                            static_cast<float>(static_cast<double>(qa) / kLineAngleScale)});
    }

    Outcome& o = out.outcome;
    const uint8_t end = r.u8();
    if (r.ok() && end > 2) r.fail("its ending is unknown");
    o.end = static_cast<Outcome::End>(end);
    constexpr int64_t kI32Max = INT32_MAX;
    o.points = static_cast<int32_t>(r.ranged(0, kI32Max, "the points"));
    o.gems = static_cast<int32_t>(r.ranged(0, kI32Max, "the gems"));
    o.revives = static_cast<int32_t>(r.ranged(0, kI32Max, "the revives"));
    o.segments = static_cast<int32_t>(r.ranged(0, kI32Max, "the segments"));
    o.crashes = static_cast<int32_t>(r.ranged(0, kI32Max, "the crashes"));
    const uint8_t won = r.u8();
    if (r.ok() && won > 1) r.fail("its result is unknown");
    o.won = won == 1;
    o.crash_z = r.f32();
    o.crash_angle = r.f32();
    // -1 stands for no crash. With no frames at all the upper bound is -1 too, so nothing else
    // passes.
    o.crash_frame = r.ranged(-1, static_cast<int64_t>(out.frames.size()) - 1, "the crash's frame");
    if (r.ok() && !(std::isfinite(o.crash_z) && std::isfinite(o.crash_angle))) r.fail("its crash point is not a number");
    if (r.ok() && r.left() != 4) r.fail(r.left() < 4 ? "it ends too soon (truncated)" : "it has bytes past its end");
    if (!r.ok()) return refuse(r.error());
    result.replay = std::move(out);
    return result;
}

ReadResult read_file(const std::string& path, std::string_view expected_version, std::string_view expected_rules) {
    ReadResult result;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = "cannot read " + path + ": " + ec.message();
        return result;
    }
    if (size > kMaxFileBytes) {
        result.error = "not a replay this game can play: it is larger than " + std::to_string(kMaxFileBytes >> 20) +
                       " MiB";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    // A short read, as when the file shrinks after its size was taken, fails here. An empty file
    // gets through and is then refused by read() for want of the magic.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        result.error = "cannot read " + path;
        return result;
    }
    return read(bytes, expected_version, expected_rules);
}

}  // namespace replay
