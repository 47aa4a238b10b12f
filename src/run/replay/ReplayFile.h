#pragma once
// A recorded run: what decides it, and what it came to. A run is a chain of
// frames, and the frames are what is kept, not the fixed steps: the drag
// turns the rig in update, timers and tweens run on frame time, and the
// fixed steps fall out of each frame's time through the world's accumulator.
// So a replay holds each frame's real seconds, the turn the run screen gave
// the rig in it, and the moments (frame and place in the frame) at which
// the player's decisions and the videos' answers reached the run; with the
// clocks, the accumulator and the random source as they stood when the run
// began, the same code plays the same run again, fixed step for fixed step.
//
// The file is binary and versioned: a magic, the format number, the game's
// version and the digest of its rules (a replay of another version, or of a
// build whose rules differ under the same version, is refused: it would not
// play the same), the start, the frames, the decisions, the ball's line (z and turn per
// fixed step, for the ghost; drawing only), the outcome, and a CRC-32 over
// all of it. read() takes any bytes: a damaged, truncated or oversized file
// is refused with a reason, never half read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// Format 2 added the rules' digest; format 1 files (version only) of this
// version are still read.
inline constexpr uint16_t kFormat = 2;
// A file is never larger than this: a recording stops (and says so) before.
inline constexpr size_t kMaxFileBytes = 8u << 20;
inline constexpr const char* kExtension = ".zrp";

// Where in its frame a decision reached the run: before the fixed steps
// (taps on the panels), after them and before any update (a video's answer
// from the ad clients), or after the run screen's update (the pause keys).
enum class Stage : uint8_t { BeforeSteps = 0, BeforeUpdate = 1, AfterRunUpdate = 2 };

enum class Event : uint8_t {
    StartTouch = 1,  // a level's first touch
    Pause,
    Resume,
    PauseHome,       // the pause panel's way home
    Revive,          // a revive video's answer (ok: watched)
    LevelUp,         // a level-up video's answer (ok: watched)
    FailHome,
    Wheel,           // the fail panel's way to the prize wheel
    Spin,
    Double,
    WheelHome,
};
inline constexpr uint8_t kLastEvent = static_cast<uint8_t>(Event::WheelHome);
[[nodiscard]] const char* event_name(Event e);

struct Note {
    uint32_t frame = 0;
    Stage stage = Stage::BeforeSteps;
    Event event = Event::Pause;
    bool ok = false;  // Revive and LevelUp only
    bool operator==(const Note&) const = default;
};

struct FrameInput {
    float dt = 0;          // real seconds of the frame
    float drag = 0;        // degrees the drag turned the rig
    float keys = 0;        // degrees the keys or the stick turned it
    bool start_key = false;  // a waiting level started from the keys
    bool operator==(const FrameInput&) const = default;
};

// The ball's place along the tube after a fixed step that moved it.
struct LinePoint {
    float z = 0;
    float angle = 0;  // the rig's turn, degrees
    bool operator==(const LinePoint&) const = default;
};

struct Start {
    int32_t game_tp = 0;  // 0 endless, 1..50 a level
    // The profile as the run reads it (the skins as drawn, not "random").
    int32_t ball = 1, tube = 1;
    int32_t best_score = 0, lv = 1, lv_exp = 0, lv_exp_max = 100;
    int64_t gold = 0;
    bool sound = true, vibration = true;
    // The world as the run's scene came up.
    uint64_t seed = 0, rng0 = 0, rng1 = 0;
    double time = 0, unscaled_time = 0, fixed_time = 0, accumulator = 0;
    uint64_t frame_count = 0;
    float time_scale = 1;
    bool operator==(const Start&) const = default;
};

struct Outcome {
    enum class End : uint8_t {
        Left = 0,    // the player left the run (home, the wheel's home, a won level)
        Closed = 1,  // the game ended with the run still up
        Cut = 2,     // the recording reached its size limit; the run went on
    };
    End end = End::Left;
    int32_t points = 0, gems = 0, revives = 0, segments = 0, crashes = 0;
    bool won = false;
    // The last crash: the rig's z and turn, and its frame (-1: none).
    float crash_z = 0, crash_angle = 0;
    int64_t crash_frame = -1;
    bool operator==(const Outcome&) const = default;
};
[[nodiscard]] const char* end_name(Outcome::End e);

// This build's digest of the sources its rules come from (levels, tuning,
// physics, the replay format): written at build time by
// cmake/RulesDigest.cmake.
[[nodiscard]] std::string_view rules_digest();

struct Replay {
    std::string version;  // the game's version that recorded it
    // The recording build's rules digest; empty in a format 1 file.
    std::string rules = std::string(rules_digest());
    Start start;
    std::vector<FrameInput> frames;
    std::vector<Note> notes;  // in frame, then stage, order
    std::vector<LinePoint> line;
    Outcome outcome;
};

// The encoded file.
[[nodiscard]] std::string write(const Replay& r);
// Bytes the encoding of r would take, without encoding it (cheap to call
// while recording; exact).
[[nodiscard]] size_t frame_bytes(const FrameInput& f, const FrameInput* previous);

struct ReadResult {
    std::optional<Replay> replay;
    std::string error;  // why it was refused, for the player
};
// The CRC-32 (IEEE) the file ends with, over everything before it.
[[nodiscard]] uint32_t checksum(std::string_view bytes);

// A replay only of this game version, and (format 2 on) of these rules, is
// accepted.
[[nodiscard]] ReadResult read(std::string_view bytes, std::string_view expected_version,
                              std::string_view expected_rules = rules_digest());
// read() of a file's bytes; a file larger than kMaxFileBytes is refused unread.
[[nodiscard]] ReadResult read_file(const std::string& path, std::string_view expected_version,
                                   std::string_view expected_rules = rules_digest());

}  // namespace replay
