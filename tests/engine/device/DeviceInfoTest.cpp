/*
 * Checks how device facts are gathered in three stages that build on one another. Static parsers
 * turn raw proc and sys text into optional values, where nullopt means the text gave no usable
 * value. ReadFromMachine then fills a whole DeviceInfo from the running machine, and
 * ApplyOverrides replaces single fields by name, returning a list of problems instead of failing.
 */
#include "engine/device/DeviceInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

using ::testing::HasSubstr;
using ::testing::Optional;

// MemTotal is deliberately not the first line, so the parser has to find it by its key.
constexpr const char* kMemInfo =
    "MemFree:         1022560 kB\n"
    "MemTotal:       16318460 kB\n"
    "MemAvailable:    9912736 kB\n";

// Two cores at different clocks, as a laptop in power saving reports them.
constexpr const char* kCpuInfo =
    "processor\t: 0\n"
    "model name\t: Some CPU @ 2.80GHz\n"
    "cpu MHz\t\t: 1197.906\n"
    "cache size\t: 8192 KB\n"
    "\n"
    "processor\t: 1\n"
    "cpu MHz\t\t: 2799.512\n";

TEST(DeviceInfoParsing, ReadsProcAndSysText) {
    // 16318460 kB / 1024 is 15935.996, so 15936 shows that the result is rounded; truncation would
    // give 15935.
    EXPECT_THAT(DeviceInfo::ParseMemInfoMB(kMemInfo), Optional(15936));
    // The fastest core counts, rounded: 2799.512 becomes 2800, while the first core alone would
    // give 1198.
    EXPECT_THAT(DeviceInfo::ParseCpuInfoMHz(kCpuInfo), Optional(2800));
    EXPECT_THAT(DeviceInfo::ParseCpuFreqKHz("3400000\n"), Optional(3400));
    EXPECT_THAT(DeviceInfo::ParseProductName("  ThinkPad X1 Carbon\n"), Optional(std::string("ThinkPad X1 Carbon")));
}

TEST(DeviceInfoParsing, MissingOrGarbledTextGivesNothingSoTheFallbackApplies) {
    // An ARM or virtual machine's cpuinfo has no clock line at all.
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMHz("processor\t: 0\nBogoMIPS\t: 48.00\n"), std::nullopt);
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMHz("cpu MHz\t\t: unknown\n"), std::nullopt);
    EXPECT_EQ(DeviceInfo::ParseMemInfoMB(""), std::nullopt);
    EXPECT_EQ(DeviceInfo::ParseMemInfoMB("MemTotal: lots\n"), std::nullopt);
    EXPECT_EQ(DeviceInfo::ParseCpuFreqKHz(""), std::nullopt);
    // Zero parses as a number but is no possible clock speed, so it counts as missing.
    EXPECT_EQ(DeviceInfo::ParseCpuFreqKHz("0"), std::nullopt);
    EXPECT_EQ(DeviceInfo::ParseProductName("\n"), std::nullopt);
    // This is filler that board makers leave in the firmware, so it is treated like an empty name.
    EXPECT_EQ(DeviceInfo::ParseProductName("To Be Filled By O.E.M.\n"), std::nullopt);
}

TEST(DeviceInfoMachine, ReadsPlausibleValuesFromThisMachine) {
    DeviceInfo info = DeviceInfo::ReadFromMachine();
    EXPECT_GT(info.systemMemoryMB, 0);
    EXPECT_GE(info.processorCount, 1);
    EXPECT_FALSE(info.deviceModel.empty());
    // The graphics values are expected to be the same on every machine, unlike the memory and
    // processor values above, which only have a lower bound.
    EXPECT_EQ(info.graphicsShaderLevel, 45);
    EXPECT_EQ(info.graphicsMemoryMB, 1024);
    EXPECT_FALSE(info.graphicsMultiThreaded);
}

TEST(DeviceInfoOverrides, EveryFieldCanBeSetByItsName) {
    DeviceInfo info;
    std::vector<std::string> problems = info.ApplyOverrides({
        {"systemMemoryMB", "2048"},
        {"processorCount", "4"},
        {"processorFrequencyMHz", "1800"},
        {"graphicsMemoryMB", "512"},
        {"graphicsMultiThreaded", "true"},
        {"graphicsShaderLevel", "30"},
        {"deviceModel", "iPhone10,3"},
        {"graphicsDeviceName", "Apple A11 GPU"},
    });
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(info.systemMemoryMB, 2048);
    EXPECT_EQ(info.processorCount, 4);
    EXPECT_EQ(info.processorFrequencyMHz, 1800);
    EXPECT_EQ(info.graphicsMemoryMB, 512);
    EXPECT_TRUE(info.graphicsMultiThreaded);
    EXPECT_EQ(info.graphicsShaderLevel, 30);
    EXPECT_EQ(info.deviceModel, "iPhone10,3");
    EXPECT_EQ(info.graphicsDeviceName, "Apple A11 GPU");
}

TEST(DeviceInfoOverrides, BadEntriesAreReportedByKeyAndLeaveTheFieldAlone) {
    DeviceInfo info;
    // A value set beforehand shows that the rejected entry neither changes nor resets the field.
    info.systemMemoryMB = 8000;
    std::vector<std::string> problems = info.ApplyOverrides({
        {"systemMemoryMB", "2GB"},
        {"graphicsMultiThreaded", "maybe"},
        {"gpuTemperature", "40"},
        {"processorCount", "6"},
    });
    ASSERT_EQ(problems.size(), 3u);
    // Problems come in alphabetical order of their keys, not in the order written above. "2GB" is
    // refused whole rather than read as 2, and the valid processorCount still applies among the
    // bad entries.
    EXPECT_THAT(problems[0], HasSubstr("gpuTemperature"));
    EXPECT_THAT(problems[1], HasSubstr("graphicsMultiThreaded"));
    EXPECT_THAT(problems[2], HasSubstr("systemMemoryMB"));
    EXPECT_EQ(info.systemMemoryMB, 8000);
    EXPECT_FALSE(info.graphicsMultiThreaded);
    EXPECT_EQ(info.processorCount, 6);
}

}  // namespace
}  // namespace eng
