#include "platform/Regional.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScriptedUi.h"

namespace qn {
namespace {

// A field's number takes the user's separator; a text that is none leaves the
// value as it was and shows the box that names it, the kind told apart.
TEST(NumberField, ReadsTheNumberOrShowsTheConversionError) {
  test::ScriptedUi ui;
  const char saved = DecimalSeparator;
  DecimalSeparator = ',';
  double real = 7.0;
  EXPECT_TRUE(ReadRealField("2,5", real));
  EXPECT_EQ(real, 2.5);
  EXPECT_FALSE(ReadRealField("2.5", real));
  EXPECT_EQ(real, 2.5);
  EXPECT_TRUE(ReadRealField("3.25", real, '.'));
  EXPECT_EQ(real, 3.25);
  int32_t whole = 7;
  EXPECT_TRUE(ReadIntField("$10", whole));
  EXPECT_EQ(whole, 16);
  EXPECT_FALSE(ReadIntField("1,5", whole));
  EXPECT_EQ(whole, 16);
  DecimalSeparator = saved;
  ASSERT_EQ(ui.Calls().size(), 2u);
  EXPECT_EQ(ui.Calls()[0].kind, "convert");
  EXPECT_EQ(ui.Calls()[0].text, "'2.5' is not a valid floating point value");
  EXPECT_EQ(ui.Calls()[1].text, "'1,5' is not a valid integer value");
}

}  // namespace
}  // namespace qn
