// Options: numbers are read whole, finite and in range; anything else is refused with its reason.
#include "engine/audio/audio_system.h"
#include "engine/core/options.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Options;

TEST(OptionsTest, NumbersAreReadOnlyWhenTheWholeTextIsOne) {
    struct Case {
        const char* text;
        bool whole;
        bool finite;
    };
    const Case cases[] = {
        {"42", true, true},     {"-7", true, true},     {"0.5", false, true},  {"1e3", false, true},
        {"", false, false},     {" 5", false, false},   {"5 ", false, false},  {"10x", false, false},
        {"+5", false, false},   {"abc", false, false},  {"nan", false, false}, {"inf", false, false},
        {"-inf", false, false}, {"1e999", false, false}, {"99999999999999999999", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Options::ParseWhole(c.text).has_value(), c.whole);
        EXPECT_EQ(Options::ParseFinite(c.text).has_value(), c.finite);
    }
}

TEST(OptionsTest, EngineOptionsRefuseValuesOutOfRange) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--seconds", "nan"}, "--seconds nan: expected a number from 0 to 1e+07"},
        {{"--seconds=-1"}, "--seconds -1: expected a number from 0 to 1e+07"},
        {{"--frames", "abc"}, "--frames abc: expected a whole number from 0 to 1000000000"},
        {{"--frames="}, "--frames '': expected a whole number from 0 to 1000000000"},
        {{"--audio-buffer", "8"}, "--audio-buffer 8: expected a whole number from 16 to 8192"},
        {{"--seed", "-1"}, "--seed -1: expected a whole number from 0 to 9223372036854775807"},
        {{"--screenshot", "/no/such/folder/x.png"}, "--screenshot /no/such/folder/x.png: expected a file in a folder that exists"},
        {{"--frames"}, "option '--frames' needs a value (N)"},
        {{"--nonsense"}, "unknown option '--nonsense'"},
    };
    for (const auto& [args, message] : cases) {
        Options options;
        options.DefineEngineOptions();
        engine::AudioSystem::DefineOptions(options);
        std::string error;
        EXPECT_FALSE(options.Parse(args, error)) << message;
        EXPECT_EQ(error, message);
    }
    Options options;
    options.DefineEngineOptions();
    engine::AudioSystem::DefineOptions(options);
    std::string error;
    ASSERT_TRUE(options.Parse({"--frames", "0", "--seconds=2.5", "--seed", "9223372036854775807"}, error)) << error;
    EXPECT_EQ(options.GetInt("frames", -1), 0);
    EXPECT_EQ(options.GetDouble("seconds", -1.0), 2.5);
}
