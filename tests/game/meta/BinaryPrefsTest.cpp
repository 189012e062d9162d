/*
 * Checks a store of typed values that keeps what is set in a cache and writes each key to its own
 * file in the data folder. Setters fill the cache; a forced save, a loss of focus or a shutdown
 * writes it out, and after a successful save to a folder the cache is dropped, so the next read
 * comes from the files. The tests make an engine on a folder before they use the static store
 * calls, and relaunch it to prove that a value came from disk. The rest covers wrong types,
 * damaged files, refused keys, failed writes and running with no folder.
 */
#include "game/meta/BinaryPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "game/meta/BinaryUtility.h"
#include "tests/game/meta/MetaTestKit.h"

namespace fs = std::filesystem;
using game::BinaryPrefs;
using game::BinaryRecord;
using game::BinaryUtility;
using game::BinaryValue;

namespace {

// Member order matters: the engine is built from the folder's path, so the folder comes first and
// is destroyed after it. The log capture starts last, so messages from building the first engine
// are not counted, but those from a relaunch are.
class MetaStore : public ::testing::Test {
protected:
    kit::TempDir dir;
    std::unique_ptr<eng::Engine> engine = kit::MakeMetaEngine(dir.Str());
    eng::LogCapture log;

    // A new launch on the same folder: the cache of the old engine is gone with it.
    void Relaunch() {
        // The old engine must be gone before the new one is built. A plain assignment would
        // construct the new one first, and two engines would briefly share the folder and the
        // static store.
        engine.reset();
        engine = kit::MakeMetaEngine(dir.Str());
    }
    void WriteRaw(const std::string& key, const std::string& bytes) {
        // Goes past the encoder, so a test can plant any bytes under a key. Binary mode keeps
        // newlines as they are given.
        std::ofstream(dir.Str() + "/" + key + ".tarvexsave", std::ios::binary) << bytes;
    }
};

TEST_F(MetaStore, EveryValueTypeComesBackWithItsTypeAfterASaveAndARelaunch) {
    static constexpr char kBinary[] = "nul\0inside \xff\xfe not utf-8";
    // The explicit length carries the text past its embedded nul; built from the pointer alone,
    // the string would end after the first three characters. The minus one drops the literal's own
    // terminator.
    std::string binaryText(kBinary, sizeof kBinary - 1);
    std::string longText(100000, 'x');
    struct Case {
        const char* key;
        BinaryValue value;
    } cases[] = {
        {"bool_true", true},
        {"bool_false", false},
        {"int_max", std::numeric_limits<int32_t>::max()},
        {"int_min", std::numeric_limits<int32_t>::min()},
        {"float", 3.25f},
        {"float_tiny", std::numeric_limits<float>::denorm_min()},
        {"float_inf", -std::numeric_limits<float>::infinity()},
        {"double", 1e308},
        {"double_neg_zero", -0.0},
        {"text", std::string("héllo, world")},
        {"text_empty", std::string()},
        {"text_binary", binaryText},
        {"text_long", longText},
        {"record", BinaryRecord{"SavedRun", {{"coins", 7}, {"name", "ada"}, {"seconds", 1.5}}}},
    };
    for (const Case& c : cases) BinaryPrefs::AddKey(c.key, c.value);
    ASSERT_TRUE(BinaryPrefs::ForceSave());
    // A save that succeeded drops the cache, so later reads have to go to the files.
    EXPECT_FALSE(BinaryPrefs::CacheLoaded());
    Relaunch();
    for (const Case& c : cases) {
        std::optional<BinaryValue> back = BinaryPrefs::GetObject(c.key);
        ASSERT_TRUE(back) << c.key;
        // Compares the stored type and not just the value: 3.25f coming back as a double would
        // fail here.
        EXPECT_EQ(back->index(), c.value.index()) << c.key;
        EXPECT_EQ(BinaryUtility::Encode(*back), BinaryUtility::Encode(c.value)) << c.key;  // bit for bit (-0.0 too)
    }
    EXPECT_EQ(BinaryPrefs::GetInt("int_min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(BinaryPrefs::GetString("text_binary"), binaryText);
    // The default of 1 has a clear sign bit, so a missing key fails this check just as a lost
    // minus sign does.
    EXPECT_TRUE(std::signbit(BinaryPrefs::GetDouble("double_neg_zero", 1)));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0);
}

TEST_F(MetaStore, TheTypedSettersAndGettersKeepTheirTypesAndRecordsReadBackWhole) {
    kit::SavedRun run{12, 3600.5, "offline"};
    BinaryPrefs::SetBool("IncrementalAlreadyShown", true);
    BinaryPrefs::SetInt("MysteryPrizeLevel", 3);
    BinaryPrefs::SetFloat("f", 0.5f);
    BinaryPrefs::SetDouble("d", 0.25);
    BinaryPrefs::SetString("s", "text");
    BinaryPrefs::SetClass("OfflineEarnings", run);
    ASSERT_TRUE(BinaryPrefs::ForceSave());
    Relaunch();
    EXPECT_TRUE(BinaryPrefs::GetBool("IncrementalAlreadyShown"));
    EXPECT_EQ(BinaryPrefs::GetInt("MysteryPrizeLevel"), 3);
    EXPECT_EQ(BinaryPrefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(BinaryPrefs::GetDouble("d"), 0.25);
    EXPECT_EQ(BinaryPrefs::GetString("s"), "text");
    EXPECT_EQ(BinaryPrefs::GetClass<kit::SavedRun>("OfflineEarnings"), run);
    // A getter that meets another type logs an error, so a count of zero shows that each type
    // matched.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(MetaStore, AFirstLaunchReadsEveryDefaultSilently) {
    EXPECT_FALSE(BinaryPrefs::GetBool("FirstTimeChestRoom", false));
    EXPECT_EQ(BinaryPrefs::GetInt("MysteryPrizeLevel", 4), 4);
    EXPECT_EQ(BinaryPrefs::GetString("s", "d"), "d");
    EXPECT_EQ(BinaryPrefs::GetClass<kit::SavedRun>("OfflineEarnings", {1, 2, "x"}), (kit::SavedRun{1, 2, "x"}));
    EXPECT_FALSE(BinaryPrefs::HasKey("MysteryPrizeLevel", true));
    EXPECT_FALSE(BinaryPrefs::HasKey("MysteryPrizeLevel", false));
    // An absent key is a normal case: it gives the default and logs nothing at any level.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MetaStore, AValueIsCachedUntilFocusIsLostThenReadFromItsFile) {
    BinaryPrefs::SetInt("MysteryPrizeLevel", 3);
    EXPECT_EQ(BinaryPrefs::GetInt("MysteryPrizeLevel"), 3);
    // With true as its second argument HasKey asks about the saved file alone, so a value that is
    // set but not yet saved is found by the first call and not by the second.
    EXPECT_TRUE(BinaryPrefs::HasKey("MysteryPrizeLevel", false));
    EXPECT_FALSE(BinaryPrefs::HasKey("MysteryPrizeLevel", true));
    EXPECT_FALSE(kit::StoreFileExists(dir.Str(), "MysteryPrizeLevel"));

    // Losing focus does what a forced save does: it writes the file and drops the cache, so the
    // read of 3 below comes from disk.
    engine->SetFocus(false);
    EXPECT_TRUE(kit::StoreFileExists(dir.Str(), "MysteryPrizeLevel"));
    EXPECT_FALSE(BinaryPrefs::CacheLoaded());
    EXPECT_EQ(BinaryPrefs::GetInt("MysteryPrizeLevel"), 3);
    EXPECT_TRUE(BinaryPrefs::HasKey("MysteryPrizeLevel", true));
}

TEST_F(MetaStore, QuittingSavesWhatWasSetSinceTheLastSave) {
    BinaryPrefs::SetBool("FirstTimeChestRoom", true);
    // Nothing was saved before this, so the shutdown itself has to write the value that the
    // relaunched engine reads.
    engine->Shutdown();
    Relaunch();
    EXPECT_TRUE(BinaryPrefs::GetBool("FirstTimeChestRoom"));
}

TEST_F(MetaStore, GainingFocusOrLosingItWithNothingCachedWritesNothing) {
    engine->SetFocus(true);
    engine->SetFocus(false);
    EXPECT_TRUE(BinaryUtility::ListKeys().empty());
}

TEST_F(MetaStore, AValueOfAnotherTypeIsAMismatchAndGivesTheDefault) {
    BinaryPrefs::SetInt("MysteryPrizeLevel", 3);
    BinaryPrefs::SetClass("OfflineEarnings", kit::SavedRun{});
    EXPECT_TRUE(BinaryPrefs::GetBool("MysteryPrizeLevel", true));
    EXPECT_EQ(BinaryPrefs::GetString("MysteryPrizeLevel", "d"), "d");
    EXPECT_EQ(BinaryPrefs::GetInt("OfflineEarnings", -1), -1);
    // One error for each of the three reads of a wrong type. An int is not converted to a bool or
    // a string, and a record is not read as an int.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "The type saved on this key doesn't match."), 3);
}

struct NotARecord {
    int x = 0;
};

TEST_F(MetaStore, ARecordThatIsNotSerializableOrMissingIsNotStored) {
    BinaryPrefs::SetClass("plain", NotARecord{});
    // The cast gives the null a record type, so this covers a missing record and not an
    // unsupported type.
    BinaryPrefs::SetClass("none", static_cast<const kit::SavedRun*>(nullptr));
    EXPECT_TRUE(log.Contains("You're class must be serializable to be saved"));
    EXPECT_FALSE(BinaryPrefs::HasKey("plain"));
    EXPECT_FALSE(BinaryPrefs::HasKey("none"));
}

TEST_F(MetaStore, DeletingAKeyOrEverythingRemovesFilesAndCache) {
    BinaryPrefs::SetInt("a", 1);
    BinaryPrefs::SetInt("b", 2);
    ASSERT_TRUE(BinaryPrefs::ForceSave());
    std::ofstream(dir.Str() + "/prefs-keeps.txt") << "not the store's";
    // Deleting a key acts on the disk at once, with no save needed.
    BinaryPrefs::DeleteKey("a");
    EXPECT_FALSE(kit::StoreFileExists(dir.Str(), "a"));
    EXPECT_FALSE(BinaryPrefs::HasKey("a"));
    EXPECT_EQ(BinaryPrefs::GetInt("b"), 2);

    // Left unsaved on purpose: b is now in a file and c only in the cache, so DeleteAll has to
    // clear both places.
    BinaryPrefs::SetInt("c", 3);
    BinaryPrefs::DeleteAll();
    EXPECT_TRUE(BinaryUtility::ListKeys().empty());
    // Unlike after a save, the cache stays loaded but empty. The foreign text file survives
    // because only the store's own files are removed.
    EXPECT_TRUE(BinaryPrefs::CacheLoaded());
    EXPECT_TRUE(BinaryPrefs::DataToSave().empty());
    EXPECT_TRUE(fs::exists(dir.Str() + "/prefs-keeps.txt"));
    EXPECT_TRUE(log.Contains("Binary Prefs deleted"));
}

// Files a crash, a foreign program or a different build could leave: each is read as absent,
// named in a warning and in the trace, and the good files beside it still load.
TEST_F(MetaStore, AFileThatDoesNotParseIsReadAsAbsentAndNamedWithItsKey) {
    const std::string good = BinaryUtility::Encode(BinaryValue(int32_t{41}));
    std::string flipped = good;
    // One bit changes and the size stays the same, so a check of the length alone would let this
    // file through.
    flipped[11] ^= 0x01;
    std::string badVersion = good;
    badVersion[4] = 9;
    struct Case {
        const char* key;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 1)},
        {"torn_header", good.substr(0, 5)},
        {"flipped_bit", flipped},
        {"trailing_bytes", good + "x"},
        {"foreign_text", "{\"coins\": 5}\n"},
        {"future_version", badVersion},
        {"huge_length", std::string("TVXS\x01\x02\xff\xff\xff\x7f", 10) + "abcd"},
        {"record_garbage", BinaryUtility::Encode(BinaryRecord{"SavedRun", {}}).replace(10, 4, "\xff\xff\xff\x0f")},
    };
    eng::Engine& e = *engine;
    std::vector<std::string> traced;
    // Subscribed before the first read, because a bad file is reported when the store comes to
    // load it.
    e.trace.listeners.Subscribe([&](std::string_view event, const nlohmann::ordered_json& line) {
        if (event == "meta_store_error") traced.push_back(line["key"].get<std::string>());
    });
    for (const Case& c : cases) WriteRaw(c.key, c.bytes);
    WriteRaw("good", good);
    EXPECT_EQ(BinaryPrefs::GetInt("good"), 41);
    for (const Case& c : cases) {
        EXPECT_FALSE(BinaryPrefs::HasKey(c.key)) << c.key;
        EXPECT_EQ(BinaryPrefs::GetInt(c.key, -7), -7) << c.key;
        // Each key was looked up twice above, yet its file is named in exactly one warning, so
        // repeated lookups do not flood the log.
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, std::string(c.key) + ".tarvexsave"), 1) << c.key;
        EXPECT_NE(std::find(traced.begin(), traced.end(), c.key), traced.end()) << c.key;
    }
}

TEST_F(MetaStore, AKeyThatCouldLeaveTheDataFolderIsRefused) {
    for (const char* key : {"", "../escape", "a/b", "..", "back\\slash"}) {
        BinaryPrefs::SetInt(key, 1);
        EXPECT_FALSE(BinaryPrefs::HasKey(key)) << key;
    }
    // Refused keys leave nothing behind in the cache that could make a later save fail.
    EXPECT_TRUE(BinaryPrefs::ForceSave());
    EXPECT_FALSE(fs::exists(dir.path.parent_path() / "escape.tarvexsave"));
    // Five keys give five errors, although each was both set and looked up.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot be a store key"), 5);
}

TEST_F(MetaStore, AFailedWriteKeepsTheOldFileAndTheCache) {
    BinaryPrefs::SetInt("a_first", 1);
    BinaryPrefs::SetInt("b_blocked", 1);
    ASSERT_TRUE(BinaryPrefs::ForceSave());
    // A folder where the temporary file must go: the write of that key cannot happen.
    fs::create_directory(dir.Str() + "/b_blocked.tarvexsave.tmp");
    // The new values differ from the saved ones, so the checks below can tell the cache, which
    // holds 2, from the file, which still holds 1.
    BinaryPrefs::SetInt("a_first", 2);
    BinaryPrefs::SetInt("b_blocked", 2);
    EXPECT_FALSE(BinaryPrefs::ForceSave());
    EXPECT_TRUE(BinaryPrefs::CacheLoaded());
    EXPECT_EQ(BinaryPrefs::GetInt("b_blocked"), 2);
    // BinaryProcessGet reads the file directly, past the cache that GetInt answers from.
    EXPECT_EQ(std::get<int32_t>(*BinaryUtility::BinaryProcessGet("b_blocked")), 1);
    EXPECT_TRUE(log.Contains("Failed to serialize. Reason : "));
}

TEST(MetaStoreNoFolder, WithNoDataFolderTheCacheIsAllThereIsAndSurvivesASave) {
    auto engine = kit::MakeMetaEngine("");
    BinaryPrefs::SetInt("k", 5);
    // The save reports success but must keep the cache here, since there is no file from which the
    // 5 could be read back.
    EXPECT_TRUE(BinaryPrefs::ForceSave());
    EXPECT_EQ(BinaryPrefs::GetInt("k"), 5);
    EXPECT_FALSE(BinaryPrefs::HasKey("k", true));
}

TEST(MetaStoreFiles, TheKeyAndTheFilePathNameEachOther) {
    kit::TempDir dir;
    auto engine = kit::MakeMetaEngine(dir.Str());
    // Only the key is passed in; the folder part of the path comes from the engine made above.
    EXPECT_EQ(BinaryUtility::GetFilePathFromKey("FirstTimeChestRoom"), dir.Str() + "/FirstTimeChestRoom.tarvexsave");
    EXPECT_EQ(BinaryUtility::GetKeyFromPath(dir.Str() + "/FirstTimeChestRoom.tarvexsave"), "FirstTimeChestRoom");
}

}  // namespace
