/*
 * Pins down how coin amounts of unlimited size are shortened to text and how they grow with the
 * level. An amount is cut to its leading one to three digits once it has five or more, followed by
 * a letter from the suffix setting or, from 40 digits on, by a generated name. Level rewards
 * multiply by the whole part of 1.1 to the power of the level and pass the product through the
 * same shortening. The generator keeps its settings and last step in static fields, so the fixture
 * restores them after each case. The final tests cover the decimal parser that the large expected
 * values rely on.
 */
#include "game/scoring/CoinValueGenerator.h"

#include "game/core/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets GMP compute the power as an exact integer, since the exponents used here go far beyond what
// built-in types hold.
CoinAmount Pow10(unsigned long exponent)
{
    CoinAmount value;
    mpz_ui_pow_ui(value.get_mpz_t(), 10, exponent);
    return value;
}

// A text that fails to parse marks the test as failed but does not stop it, so the caller still
// gets a value back.
CoinAmount Decimal(const std::string& text)
{
    CoinAmount value;
    EXPECT_TRUE(CoinAmountFromDecimal(text, value)) << text;
    return value;
}

// The shared fields are settings anyone may change; every case starts from the shipped values.
class CoinValueGeneratorTest : public ::testing::Test {
protected:
    // Restoring happens after a case, not before it, so the first case to run relies on the
    // initial values of the class itself.
    void TearDown() override
    {
        CoinValueGenerator::normaSuffixes = "KKMBTqQsSOnDU";
        CoinValueGenerator::alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // Level 0 gives a factor of 1, so one-argument calls return their input unless a test
        // installs another source.
        CoinValueGenerator::levelCounterSource = [] { return 0; };
        CoinValueGenerator::mult = multiplier::HUNDRED;
    }
};

struct AbbreviationRow {
    CoinAmount amount;
    std::string text;
};

TEST_F(CoinValueGeneratorTest, WorkedExamplesAbbreviateAsDocumented)
{
    // Digits are cut, not rounded: 1999999 gives 1M. Name number k starts at 10^(3 * (k + 12)), so
    // 10^39 is A (k = 1) and 10^117 is AA (k = 27). Short texts are not unique: 10^9 and 10^42
    // both give 1B.
    const std::vector<AbbreviationRow> rows = {
        {0, "0"},
        {999, "999"},
        {9999, "9999"},
        {10000, "10K"},
        {12345, "12K"},
        {99999, "99K"},
        {999999, "999K"},
        {1000000, "1M"},
        {1234567, "1M"},
        {1999999, "1M"},
        {12345678, "12M"},
        {123456789, "123M"},
        {Decimal("1234567890"), "1B"},
        {Pow10(12), "1T"},
        {Pow10(15), "1q"},
        {Pow10(18), "1Q"},
        {Pow10(36), "1U"},
        {Pow10(38), "100U"},
        {Pow10(39), "1A"},
        {2 * Pow10(40), "20A"},
        {Pow10(41), "100A"},
        {Pow10(42), "1B"},
        {Pow10(114), "1Z"},
        {Pow10(117) - 1, "999Z"},
        {Pow10(117), "1AA"},
        {Pow10(120), "1AB"},
        {Pow10(3 * (702 + 12)), "1ZZ"},
        {Pow10(3 * (703 + 12)), "1AAA"},
    };
    for (const auto& row : rows) {
        const CoinStruct result = CoinValueGenerator::AbbreviateCoinValue(row.amount);
        EXPECT_EQ(result.coinText, row.text) << ToDecimal(row.amount);
        EXPECT_EQ(result.coinAmount, row.amount);
    }
}

// Every digit count from 1 to 39, checked at both ends of its range (10^(d-1) and 10^d - 1).
TEST_F(CoinValueGeneratorTest, SuffixAndStepFollowTheDigitCount)
{
    struct StepRow {
        int firstDigits;
        int lastDigits;
        multiplier step;
        std::string suffix;
    };
    // The letters fit index (digits - 1) / 3 in the suffix setting: 5 digits give index 1 (K), 37
    // digits give index 12 (U). Four digits would also give index 1, but amounts that short are
    // shown whole, without a letter.
    const std::vector<StepRow> rows = {
        {1, 4, multiplier::HUNDRED, ""},       {5, 6, multiplier::THOUSAND, "K"},
        {7, 9, multiplier::MILLION, "M"},      {10, 12, multiplier::BILLION, "B"},
        {13, 15, multiplier::TRILLION, "T"},   {16, 18, multiplier::QUADRILLION, "q"},
        {19, 21, multiplier::QUINTILLION, "Q"}, {22, 24, multiplier::SEXTILLION, "s"},
        {25, 27, multiplier::SEPTILLION, "S"}, {28, 30, multiplier::OCTILLION, "O"},
        {31, 33, multiplier::NONILLION, "n"},  {34, 36, multiplier::DECILLION, "D"},
        {37, 39, multiplier::UNDECILLION, "U"}, {40, 42, multiplier::EXPONENTIAL, "A"},
    };
    for (const auto& row : rows) {
        for (int digits = row.firstDigits; digits <= row.lastDigits; ++digits) {
            const std::string lowest = "1" + std::string(static_cast<std::size_t>(digits - 1), '0');
            const std::string highest(static_cast<std::size_t>(digits), '9');
            // From five digits on, the digits left of the last full groups of three are shown: 5
            // gives 7 % 3 + 1 = 2, 6 gives 3 and 7 gives 1.
            const std::size_t shown = digits <= 4 ? static_cast<std::size_t>(digits)
                                                  : static_cast<std::size_t>((digits + 2) % 3 + 1);
            for (const std::string& text : {lowest, highest}) {
                const CoinStruct result = CoinValueGenerator::AbbreviateCoinValue(Decimal(text));
                EXPECT_EQ(result.coinText, text.substr(0, shown) + row.suffix) << text;
                // The step is a side effect of the call above, so it has to be read before the
                // next abbreviation overwrites it.
                EXPECT_EQ(CoinValueGenerator::mult, row.step) << text;
            }
        }
    }
}

TEST_F(CoinValueGeneratorTest, StepKeepsItsRawNumberPastTheNamedSuffixes)
{
    CoinValueGenerator::AbbreviateCoinValue(Pow10(42));
    // 10^42 has 43 digits, and (43 - 1) / 3 = 14. The enum field is used here as a plain number,
    // so code that switches on it must expect values without a name.
    EXPECT_EQ(static_cast<int>(CoinValueGenerator::mult), 14);
    CoinValueGenerator::AbbreviateCoinValue(9999);
    EXPECT_EQ(CoinValueGenerator::mult, multiplier::HUNDRED);
}

TEST_F(CoinValueGeneratorTest, TwoArgumentFormCutsTheTextButNamesLettersFromTheAmount)
{
    // The digits and the K come from the text; the amount 7 is only carried through to the result.
    const CoinStruct named = CoinValueGenerator::AbbreviateCoinValue("12345", CoinAmount(7));
    EXPECT_EQ(named.coinText, "12K");
    EXPECT_EQ(named.coinAmount, 7);

    // The 40-character text alone would give "1A"; the amount has 43 digits, hence B.
    const CoinStruct lettered = CoinValueGenerator::AbbreviateCoinValue(ToDecimal(Pow10(39)), Pow10(42));
    EXPECT_EQ(lettered.coinText, "1B");
    EXPECT_EQ(lettered.coinAmount, Pow10(42));

    // An empty text stays empty and gets no suffix, even though the amount is not zero.
    EXPECT_EQ(CoinValueGenerator::AbbreviateCoinValue("", CoinAmount(5)).coinText, "");
}

TEST_F(CoinValueGeneratorTest, CustomSuffixCountsLikeSpreadsheetColumns)
{
    // A text with 3 * (k + 12) + 1 characters gets name number k.
    const auto textForName = [](long k) { return std::string(static_cast<std::size_t>(3 * (k + 12) + 1), '1'); };
    // There is no zero digit in this numbering. One letter covers 26 names and two letters 676
    // more, so 702 is ZZ and 703 starts AAA; 17576 three-letter names then end at 18278.
    const std::vector<std::pair<long, std::string>> rows = {
        {1, "A"},  {2, "B"},   {26, "Z"},   {27, "AA"},   {28, "AB"},
        {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {18278, "ZZZ"},
    };
    for (const auto& [k, name] : rows)
        EXPECT_EQ(CoinValueGenerator::GenerateCustomSuffix(textForName(k)), name) << k;

    // Texts one and two characters longer still belong to the same name.
    EXPECT_EQ(CoinValueGenerator::GenerateCustomSuffix(std::string(42, '9')), "A");
    EXPECT_EQ(CoinValueGenerator::GenerateCustomSuffix(std::string(43, '9')), "B");
    // Below 40 characters the name is "A", down to the empty text.
    for (const std::string& text : {std::string(), std::string("1"), std::string(39, '9')})
        EXPECT_EQ(CoinValueGenerator::GenerateCustomSuffix(text), "A") << text.size();
}

TEST_F(CoinValueGeneratorTest, NegativeAmountsKeepTheSignOutsideTheDigitCount)
{
    // -9999 has five characters but four digits, so it stays whole. -123456 has seven characters
    // but six digits, so it takes K, not M.
    const std::vector<AbbreviationRow> rows = {
        {-1, "-1"},
        {-1234, "-1234"},
        {-9999, "-9999"},
        {-12345, "-12K"},
        {-123456, "-123K"},
        {-1234567, "-1M"},
        {-Pow10(38), "-100U"},
        {-Pow10(39), "-1A"},
        {-Pow10(42), "-1B"},
        {-Pow10(117), "-1AA"},
    };
    for (const auto& row : rows) {
        const CoinStruct result = CoinValueGenerator::AbbreviateCoinValue(row.amount);
        EXPECT_EQ(result.coinText, row.text) << ToDecimal(row.amount);
        EXPECT_EQ(result.coinAmount, row.amount);
    }
    EXPECT_EQ(CoinValueGenerator::GenerateCustomSuffix("-" + std::string(40, '1')), "A");
    EXPECT_EQ(CoinValueGenerator::GenerateCustomSuffix("-" + std::string(43, '1')), "B");
}

TEST_F(CoinValueGeneratorTest, ShortenedSettingsDoNotBreakAbbreviation)
{
    CoinValueGenerator::normaSuffixes = "KK";
    EXPECT_EQ(CoinValueGenerator::AbbreviateCoinValue(12345).coinText, "12K");
    // Seven digits need the suffix at index 2, which a two-letter setting lacks. The letter is
    // dropped, but the digits are still cut to 1.
    EXPECT_EQ(CoinValueGenerator::AbbreviateCoinValue(1234567).coinText, "1");

    CoinValueGenerator::alphabet = "";
    // With no letters to build a name from, the digits stand alone.
    EXPECT_EQ(CoinValueGenerator::AbbreviateCoinValue(Pow10(42)).coinText, "1");

    CoinValueGenerator::alphabet = "XY";
    // 10^45 is name number 45 / 3 - 12 = 3. With two letters the names run X, Y, XX, so the base
    // follows the length of the alphabet.
    EXPECT_EQ(CoinValueGenerator::AbbreviateCoinValue(Pow10(45)).coinText, "1XX");
}

TEST_F(CoinValueGeneratorTest, LevelFactorIsTheWholePartOfOnePointOnePower)
{
    // 1.1^7 is about 1.95 and still gives 1; 1.1^8 is about 2.14 and is the first to give 2.
    const std::vector<std::pair<int, long>> rows = {
        {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1},
        {8, 2}, {10, 2}, {20, 6}, {30, 17}, {50, 117},
    };
    for (const auto& [level, factor] : rows) {
        EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(1, level).coinAmount, factor) << level;
        // A base of 0 does not make the reward 0: it pays the factor itself, just like a base of
        // 1.
        EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(0, level).coinAmount, factor) << level;
    }
}

// Levels in any order, including big ones and revisits, against the plain definition.
TEST_F(CoinValueGeneratorTest, LevelFactorMatchesDirectDivisionInAnyOrder)
{
    std::vector<int> levels;
    for (int level = 0; level <= 400; ++level)
        levels.push_back(level);
    // Jumps up, down and back to the same level, so a result that depended on the level asked for
    // before would show up here.
    for (int level : {10000, 9999, 10000, 3, 10001, 3, 777, 10000})
        levels.push_back(level);
    for (int level : levels) {
        CoinAmount eleven, ten;
        mpz_ui_pow_ui(eleven.get_mpz_t(), 11, static_cast<unsigned long>(level));
        mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(level));
        // Integer division of 11^level by 10^level gives the exact whole part, free of the
        // rounding that floating point would bring at level 10000.
        const CoinAmount expected = eleven / ten;
        ASSERT_EQ(CoinValueGenerator::GenerateCoinAmount(1, level).coinAmount, expected) << level;
    }
}

TEST_F(CoinValueGeneratorTest, GeneratedAmountUsesTheTruncatedFactorAndIsAbbreviated)
{
    struct Row {
        CoinAmount currentValue;
        int level;
        CoinAmount amount;
        std::string text;
    };
    // The factor at level 10 is 2 (1.1^10 is about 2.59), so 100 becomes 200. At level 20 it is 6:
    // -12345 becomes -74070, and the text cuts that to -74K.
    const std::vector<Row> rows = {
        {100, 10, 200, "200"},   // not 259: the factor is truncated first
        {100, 0, 100, "100"},
        {12345, 8, 24690, "24K"},
        {-100, 10, -200, "-200"},
        {-12345, 20, -74070, "-74K"},
        {Pow10(40), 8, 2 * Pow10(40), "20A"},
        {5, -3, 5, "5"},        // a broken negative counter pays like the first level
    };
    for (const auto& row : rows) {
        const CoinStruct result = CoinValueGenerator::GenerateCoinAmount(row.currentValue, row.level);
        EXPECT_EQ(result.coinAmount, row.amount) << ToDecimal(row.currentValue) << " at " << row.level;
        EXPECT_EQ(result.coinText, row.text) << ToDecimal(row.currentValue) << " at " << row.level;
    }

    const CoinStruct big = CoinValueGenerator::GenerateCoinAmount(100, 10000);
    // Expected text comes from abbreviating the amount itself, which ties both fields of the
    // result together without spelling out the long name.
    EXPECT_EQ(big.coinText, CoinValueGenerator::AbbreviateCoinValue(big.coinAmount).coinText);
    EXPECT_EQ(ToDecimal(big.coinAmount).size(), 416u); // 414-digit factor times 100
}

// Any int is a possible counter (a damaged save, a tool): past the last countable level the
// reward stops growing, so the maths stays quick and the amount stays showable.
TEST_F(CoinValueGeneratorTest, ACounterBeyondTheLastCountableLevelPaysLikeThatLevel)
{
    const CoinAmount last = CoinValueGenerator::GenerateCoinAmount(1, LevelManager::kMaxLevelCounter).coinAmount;
    // Covers one step past the limit and the largest 32-bit int; without the cap, the power for
    // the latter would have tens of millions of digits.
    for (int level : {LevelManager::kMaxLevelCounter + 1, 1000000, 2147483647}) {
        const CoinStruct c = CoinValueGenerator::GenerateCoinAmount(1, level);
        EXPECT_EQ(c.coinAmount, last) << level;
        EXPECT_EQ(c.coinText, CoinValueGenerator::AbbreviateCoinValue(last).coinText) << level;
    }
    EXPECT_LT(ToDecimal(last).size(), 5000u);
}

TEST_F(CoinValueGeneratorTest, OneArgumentGenerateAsksTheLevelCounterSource)
{
    // These two lines depend on the source returning 0, which the fixture restores after other
    // cases.
    EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(1).coinAmount, 1);
    EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(0).coinAmount, 1);

    int level = 20;
    // Captures the local by reference, so the new level below takes effect without a new source: 3
    // * 117 = 351.
    CoinValueGenerator::levelCounterSource = [&level] { return level; };
    EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(1).coinAmount, 6);
    level = 50;
    EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(3).coinAmount, 351);

    // A missing source is allowed and counts as factor 1, so 7 stays 7.
    CoinValueGenerator::levelCounterSource = nullptr;
    EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(7).coinAmount, 7);
}

TEST(CoinAmountTest, DecimalTextRoundTrips)
{
    // Leading zeros and the sign of zero are accepted on input but lost on output, so the text
    // comes back in canonical form, not as typed.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"0", "0"}, {"-0", "0"}, {"007", "7"}, {"123", "123"}, {"-45", "-45"},
        {"123456789012345678901234567890123456789012345678901234567890",
         "123456789012345678901234567890123456789012345678901234567890"},
    };
    for (const auto& [text, canonical] : rows) {
        CoinAmount value;
        ASSERT_TRUE(CoinAmountFromDecimal(text, value)) << text;
        EXPECT_EQ(ToDecimal(value), canonical);
    }
}

TEST(CoinAmountTest, RejectsTextThatIsNotADecimalInteger)
{
    // The parser is stricter than GMP's own string reader, which skips white space: here even a
    // leading or trailing blank is refused, as is a plus sign.
    for (const char* text : {"12a", "", "--1", " 1", "1 ", "-", "+1", "1.5", "1e3", "0x10", "1-"}) {
        CoinAmount value = 42;
        EXPECT_FALSE(CoinAmountFromDecimal(text, value)) << '"' << text << '"';
        // A refused text must leave the target untouched, so a caller can preload a default and
        // keep it on failure.
        EXPECT_EQ(value, 42) << '"' << text << '"';
    }
}

} // namespace
