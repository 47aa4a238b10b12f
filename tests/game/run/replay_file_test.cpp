// The replay file: what is written reads back the same, and anything else
// (another version, a damaged or cut-off file, a foreign one) is refused
// with a reason, never read in part. And the ghost's line lookup.
#include <gtest/gtest.h>

#include <string>

#include "run/GhostBall.h"
#include "run/replay/ReplayFile.h"

namespace {

using namespace replay;

// Builds a replay with every part filled except the rules digest, which stays empty. The other
// tests spoil or re-encode it, so it has to remain valid: seven frames numbered 0 to 6, notes in
// order, and a crash frame inside that range.
Replay sample() {
    Replay r;
    r.version = "9.8.7";
    r.start.game_tp = 0;
    r.start.ball = 12;
    r.start.tube = 7;
    r.start.best_score = 55;
    r.start.lv = 3;
    r.start.lv_exp = 40;
    r.start.lv_exp_max = 130;
    r.start.gold = 1234567890123;
    r.start.sound = false;
    r.start.vibration = true;
    r.start.seed = 99;
    r.start.rng0 = 0x1234567890ABCDEFull;
    r.start.rng1 = 42;
    r.start.time = 12.345678901;
    r.start.unscaled_time = 13.5;
    r.start.fixed_time = 12.34;
    r.start.accumulator = 0.0056;
    r.start.frame_count = 777;
    r.start.time_scale = 1;
    // Irregular frames, repeats, turns of both kinds, a key start.
    const float dts[] = {0.0166f, 0.0166f, 0.031f, 0.1f, 0.0042f, 0.0042f, 0.0167f};
    for (int i = 0; i < 7; ++i) {
        FrameInput f;
        f.dt = dts[i];
        // Odd frames turn by drag: -2.45 at frame 1, -7.35 at 3 and -12.25 at 5. Frame 3 has a key
        // turn as well, so both kinds meet in one frame.
        if (i % 2) f.drag = -0.35f * static_cast<float>(i * 7);
        if (i == 3) f.keys = 2.45f;
        f.start_key = i == 1;
        r.frames.push_back(f);
    }
    // Notes are ordered by frame and, within a frame, by stage: at frame 3 BeforeUpdate precedes
    // AfterRunUpdate, and swapping those two makes the file invalid. Two notes may share both
    // frame and stage, as at frame 6, the last one.
    r.notes = {{1, Stage::BeforeSteps, Event::StartTouch, false}, {3, Stage::BeforeUpdate, Event::Revive, true},
               {3, Stage::AfterRunUpdate, Event::Pause, false}, {6, Stage::BeforeSteps, Event::LevelUp, false},
               {6, Stage::BeforeSteps, Event::FailHome, false}};
    // Values the line's thousandths and hundredths hold exactly once read back.
    r.line = {{0.25f, 0}, {0.5f, -12.5f}, {1.75f, 370.25f}};
    r.outcome.end = Outcome::End::Left;
    r.outcome.points = 17;
    r.outcome.gems = 4;
    r.outcome.revives = 1;
    r.outcome.segments = 30;
    r.outcome.crashes = 2;
    r.outcome.crash_z = 88.125f;
    r.outcome.crash_angle = -33.5f;
    r.outcome.crash_frame = 5;
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay r = sample();
    const std::string bytes = write(r);
    const ReadResult got = read(bytes, "9.8.7");
    ASSERT_TRUE(got.replay) << got.error;
    EXPECT_EQ(got.replay->version, r.version);
    EXPECT_EQ(got.replay->start, r.start);
    EXPECT_EQ(got.replay->frames, r.frames);
    EXPECT_EQ(got.replay->notes, r.notes);
    EXPECT_EQ(got.replay->line, r.line);
    EXPECT_EQ(got.replay->outcome, r.outcome);
    // A frame that repeats the time before it and turns nowhere is one byte.
    FrameInput still{0.0166f};
    EXPECT_EQ(frame_bytes(still, &r.frames[0]), 1u);
    // Frame 1 repeats the time too, but its drag and start key bring it to 5 bytes.
    EXPECT_EQ(frame_bytes(r.frames[1], &r.frames[0]), 5u);
    // Writing the result again must give identical bytes, which also covers fields not compared
    // above, such as the empty digest.
    EXPECT_EQ(write(*got.replay), bytes);
}

TEST(ReplayFile, AnotherVersionIsRefusedByName) {
    // Versions must match exactly; even a step in the last number is refused, and the message
    // names both sides.
    const ReadResult got = read(write(sample()), "9.8.8");
    EXPECT_FALSE(got.replay);
    EXPECT_NE(got.error.find("recorded by Zelvrin 9.8.7; this is Zelvrin 9.8.8"), std::string::npos) << got.error;
}

// The same run as a format 1 file wrote it: no rules digest after the version.
std::string as_format_1(const std::string& v2) {
    // Byte 10 holds the length of the version and its text starts at 11. For "9.8.7" the version
    // ends at 11 + 5 = 16; a 16-character digest with its own length byte then ends at 16 + 1 + 16
    // = 33. The unsigned casts keep lengths above 127 from turning negative.
    const size_t version_end = 11 + static_cast<unsigned char>(v2[10]);
    const size_t rules_end = version_end + 1 + static_cast<unsigned char>(v2[version_end]);
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal. The last
    // piece skips the digest and leaves out the old checksum, the final four bytes.
    std::string v1 = v2.substr(0, 8) + std::string("\x01\x00", 2) + v2.substr(10, version_end - 10) +
                     v2.substr(rules_end, v2.size() - 4 - rules_end);
    // The checksum covers everything before it, so it is computed anew over the shortened bytes
    // and appended lowest byte first.
    const uint32_t c = checksum(v1);
    for (int i = 0; i < 4; ++i) v1.push_back(static_cast<char>(c >> (8 * i)));
    return v1;
}

TEST(ReplayFile, TheSameVersionWithOtherRulesIsRefusedButAnOlderFormatOfItIsRead) {
    Replay r = sample();
    r.rules = "00000000deadbeef";
    const std::string bytes = write(r);
    // The version agrees here, so only the differing digest can cause the refusal.
    const ReadResult other = read(bytes, "9.8.7", "00000000feedface");
    EXPECT_FALSE(other.replay);
    EXPECT_NE(other.error.find("another build of Zelvrin 9.8.7 whose rules"), std::string::npos) << other.error;
    const ReadResult same = read(bytes, "9.8.7", "00000000deadbeef");
    ASSERT_TRUE(same.replay) << same.error;
    EXPECT_EQ(same.replay->rules, r.rules);

    // A format 1 file carries no digest: this version's are read whole, other
    // versions' still refused.
    const std::string old = as_format_1(bytes);
    // The digest passed in matches nothing in the file, yet the read succeeds, because format 1
    // has none to compare.
    const ReadResult v1 = read(old, "9.8.7", "00000000feedface");
    ASSERT_TRUE(v1.replay) << v1.error;
    EXPECT_TRUE(v1.replay->rules.empty());
    EXPECT_EQ(v1.replay->start, r.start);
    EXPECT_EQ(v1.replay->frames, r.frames);
    EXPECT_EQ(v1.replay->notes, r.notes);
    EXPECT_EQ(v1.replay->line, r.line);
    EXPECT_EQ(v1.replay->outcome, r.outcome);
    EXPECT_FALSE(read(old, "9.8.8", "00000000feedface").replay);

    // A digest that is not short text is damage, like a bad version.
    r.rules = std::string(65, 'a');
    // The same 65 characters are given as the expected digest, so a mismatch cannot be the reason
    // for the refusal; its length is.
    EXPECT_FALSE(read(write(r), "9.8.7", r.rules).replay);
}

TEST(ReplayFile, EveryCutAndEveryFlippedByteIsRefused) {
    const std::string bytes = write(sample());
    // Runs from the empty file to one byte short of the whole, so the complete file is never among
    // the cuts.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const ReadResult got = read(std::string_view(bytes).substr(0, n), "9.8.7");
        EXPECT_FALSE(got.replay) << "cut to " << n << " bytes";
        EXPECT_FALSE(got.error.empty());
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        // XOR with a non-zero mask changes the byte whatever it held, so no round passes undamaged
        // data. The header and the checksum itself are hit as well.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
        const ReadResult got = read(damaged, "9.8.7");
        EXPECT_FALSE(got.replay) << "byte " << i << " flipped";
    }
}

TEST(ReplayFile, ForeignAndOversizedFilesAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string trailing = write(sample());
    trailing.insert(trailing.size() - 4, "x");  // the checksum then fails first
    // The expected texts also fix the order of the checks. An oversized file of plain letters is
    // reported for its size and not as foreign, and a newer format is named by its number and not
    // called damaged.
    const Case cases[] = {
        {"empty", "", "not a Zelvrin replay"},
        {"text", "hello, world, this is not a replay", "not a Zelvrin replay"},
        {"a newer format", std::string("ZLVRPLAY\x03\x00", 10) + std::string(40, '\0'), "format 3"},
        {"too large", std::string(kMaxFileBytes + 1, 'Z'), "larger than"},
        {"bytes inserted", trailing, "damaged"},
    };
    for (const Case& c : cases) {
        const ReadResult got = read(c.bytes, "9.8.7");
        EXPECT_FALSE(got.replay) << c.what;
        EXPECT_NE(got.error.find(c.says), std::string::npos) << c.what << ": " << got.error;
    }
}

TEST(ReplayFile, ValuesOutsideWhatARunCanHoldAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(Replay&);
    };
    // Each case spoils one thing in a valid sample. With seven frames, index 7 is the first one
    // past the end, for notes and for the crash alike.
    const Case cases[] = {
        {"a game past the last level", [](Replay& r) { r.start.game_tp = 51; }},
        {"a ball skin that does not exist", [](Replay& r) { r.start.ball = 0; }},
        {"a frame of negative time", [](Replay& r) { r.frames[2].dt = -0.01f; }},
        {"a frame of endless time", [](Replay& r) { r.frames[2].dt = 1e30f; }},
        {"a turn that is not a number", [](Replay& r) { r.frames[1].drag = std::nanf(""); }},
        {"a decision past the end", [](Replay& r) { r.notes.back().frame = 7; }},
        {"decisions out of order", [](Replay& r) { std::swap(r.notes[1], r.notes[2]); }},
        {"a crash past the end", [](Replay& r) { r.outcome.crash_frame = 7; }},
        {"an empty random source", [](Replay& r) { r.start.rng0 = r.start.rng1 = 0; }},
    };
    for (const Case& c : cases) {
        Replay r = sample();
        c.spoil(r);
        // The writer stores the bad value under a matching checksum, so the refusal has to come
        // from the reader's check of the values.
        const ReadResult got = read(write(r), "9.8.7");
        EXPECT_FALSE(got.replay) << c.what;
        EXPECT_FALSE(got.error.empty()) << c.what;
    }
}

TEST(GhostLine, TheTurnAtADistanceLiesBetweenThePointsAroundIt) {
    const std::vector<LinePoint> line = {{10, 0}, {12, 20}, {16, -20}};
    struct Case {
        float z;
        std::optional<float> angle;
    };
    // Between two points the angle is interpolated linearly: 11 is halfway from 10 to 12, so 0 to
    // 20 gives 10, and 14 is halfway from 12 to 16, so 20 to -20 gives 0. Before the first point
    // the answer is still an angle, 0; just past the last one, at 16.01, there is none.
    const Case cases[] = {{5, 0.0f}, {10, 0.0f}, {11, 10.0f}, {12, 20.0f}, {14, 0.0f}, {16, -20.0f}, {16.01f, std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<float> got = GhostBall::AngleAt(line, c.z);
        // Stops the test on a mismatch, so the expected angle is only dereferenced when it exists.
        ASSERT_EQ(got.has_value(), c.angle.has_value()) << c.z;
        if (got) { EXPECT_FLOAT_EQ(*got, *c.angle) << c.z; }
    }
    // A line without points has no angle at any distance, not even the 0 given ahead of a first
    // point.
    EXPECT_FALSE(GhostBall::AngleAt({}, 0));
}

}  // namespace
