// The decision per height description: translated or updated from the tables, with its own or
// fixed decimals, the decimal comma kept; texts that are no height descriptions left alone.

#include "tools/heights/heighttext.h"

#include "common/geopnt.h"
#include "common/numbers.h"
#include "definitions/pointlabels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One table point at survey (100, 200) with the given height.
class OnePointTable : public PointTables
{
public:
    // Passing MissingValue makes a point that is found but has no height.
    explicit OnePointTable(double height)
        : m_height(height)
    {
    }
    bool FindNearestTablePoint(bool requireHeight, QString& number, double x, double y, double radius, double& px,
                               double& py, double& ph) const override
    {
        // The radius is inclusive, and a point without a height counts as not found only when the
        // caller requires one. The output arguments stay untouched on failure.
        if ((requireHeight && m_height == MissingValue) || std::hypot(x - 100, y - 200) > radius)
            return false;
        number = QStringLiteral("7");
        px = 100;
        py = 200;
        ph = m_height;
        return true;
    }

private:
    double m_height;
};

struct HeightCase
{
    const char* name;
    HeightTextOptions::Mode mode;
    double shift;
    // 0 keeps as many decimals as the text has; another value sets the count, so "123.4" moved by
    // 0.5 becomes "123.90" with 2.
    int fixedDecimals;
    // Turns on the limits of 100 to 200 that the test body sets.
    bool limitRange;
    double tableHeight; // for the update
    double x, y;        // where the text lies
    const char* text;
    const char* result; // null: left alone
};

} // namespace

class HeightTextCases : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P(HeightTextCases, RewritesOnlyHeightDescriptions)
{
    const HeightCase& c = GetParam();
    HeightTextOptions options;
    options.mode = c.mode;
    options.shift = c.shift;
    options.fixedDecimals = c.fixedDecimals;
    options.limitRange = c.limitRange;
    // Both limits are inclusive and are checked against the height read, not the result: 200.00
    // moved by 1 is rewritten as 201.00, while 200.01 is left alone.
    options.minHeight = 100.0;
    options.maxHeight = 200.0;
    // The text at (100.3, 200.2) lies about 0.36 from the table point and is updated; the one at
    // (100.6, 200) lies 0.6 away and is not.
    options.searchRadius = 0.5;
    const OnePointTable table(c.tableHeight);
    QString text = QString::fromUtf8(c.text);
    // A value no case produces, so the check below shows that a text left alone does not touch the
    // height either.
    double height = -1;
    const bool changed = TransformHeightText(options, &table, text, height, c.x, c.y);
    if (!c.result) {
        EXPECT_FALSE(changed) << text.toStdString();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(height, -1);
        return;
    }
    ASSERT_TRUE(changed);
    EXPECT_EQ(text, QString::fromUtf8(c.result));
    // The tolerance covers rounding to one decimal, which moves a value by at most 0.05: a table
    // height of 249.87 is written as "249.9", 0.03 away. The tolerant conversion is needed because
    // some results carry a decimal comma.
    EXPECT_NEAR(height, StrToFloatTolerant(text), 0.051);
}

using Mode = HeightTextOptions::Mode;
// A text qualifies with one to three decimals, so "123", "123." and "12.3456" stay as they are. An
// update also needs the old and new heights to differ by less than 100: from 250.00 to 150.01 is
// 99.99 and passes, to 150.0 is exactly 100 and does not. The first field becomes the test's name,
// so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, HeightTextCases,
    ::testing::Values(
        HeightCase{"CommaKept", Mode::Translate, 0.5, 0, false, 0, 0, 0, "123,45", "123,95"},
        HeightCase{"OneDecimal", Mode::Translate, 0.5, 0, false, 0, 0, 0, "123.4", "123.9"},
        HeightCase{"ThreeDecimals", Mode::Translate, -0.25, 0, false, 0, 0, 0, "123.456", "123.206"},
        HeightCase{"FixedTwo", Mode::Translate, 0.5, 2, false, 0, 0, 0, "123.4", "123.90"},
        HeightCase{"FixedThreeWithComma", Mode::Translate, 0, 3, false, 0, 0, 0, "7,5", "7,500"},
        HeightCase{"NoDecimals", Mode::Translate, 0.5, 0, false, 0, 0, 0, "123", nullptr},
        HeightCase{"FourDecimals", Mode::Translate, 0.5, 0, false, 0, 0, 0, "12.3456", nullptr},
        HeightCase{"SeparatorLast", Mode::Translate, 0.5, 0, false, 0, 0, 0, "123.", nullptr},
        HeightCase{"InRange", Mode::Translate, 1, 0, true, 0, 0, 0, "150.00", "151.00"},
        HeightCase{"RangeEdge", Mode::Translate, 1, 0, true, 0, 0, 0, "200.00", "201.00"},
        HeightCase{"BelowRange", Mode::Translate, 1, 0, true, 0, 0, 0, "99.99", nullptr},
        HeightCase{"AboveRange", Mode::Translate, 1, 0, true, 0, 0, 0, "200.01", nullptr},
        HeightCase{"UpdateNear", Mode::UpdateFromTables, 0, 0, false, 249.87, 100.3, 200.2, "250,00", "249,87"},
        HeightCase{"UpdateTooDifferent", Mode::UpdateFromTables, 0, 0, false, 120.0, 100, 200, "250,00", nullptr},
        HeightCase{"UpdateJustBelow100", Mode::UpdateFromTables, 0, 0, false, 150.01, 100, 200, "250.00", "150.01"},
        HeightCase{"UpdateExactly100", Mode::UpdateFromTables, 0, 0, false, 150.0, 100, 200, "250.00", nullptr},
        HeightCase{"UpdateBeyondRadius", Mode::UpdateFromTables, 0, 0, false, 249.87, 100.6, 200, "250.00", nullptr},
        HeightCase{"UpdateNoHeight", Mode::UpdateFromTables, 0, 0, false, MissingValue, 100, 200, "250.00", nullptr},
        HeightCase{"UpdateRounded", Mode::UpdateFromTables, 0, 1, false, 249.87, 100, 200, "250.00", "249.9"}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });
