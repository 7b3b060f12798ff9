/*
 * Checks the string functions behind the file dialog's names: removing forbidden characters,
 * adding and dropping extensions, shortening for display and comparing for sorting. They work on
 * plain strings, so no machine or screen is set up. Functions that change their argument get a
 * fresh copy for each case.
 */
#include "textui/filedialog_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace textui;

TEST(RemoveChars, BadNameCharsLeaveTheRest) {
  std::string name = "MY FILE";
  EXPECT_TRUE(RemoveChars(name, BadNameChars));
  EXPECT_EQ(name, "MYFILE");

  // Each forbidden character stands between letters, some of them in pairs, so one that is missed
  // shows up at its place in the result.
  name = ";[a]<b>|c\\d/e:f g*h?i,j\"k";
  EXPECT_TRUE(RemoveChars(name, BadNameChars));
  EXPECT_EQ(name, "abcdefghijk");

  // The hyphen and the dot are allowed. The result is false when nothing had to be removed.
  name = "budget-94.ldg";
  EXPECT_FALSE(RemoveChars(name, BadNameChars));
  EXPECT_EQ(name, "budget-94.ldg");
}

TEST(SetExtension, NamesGetTheMasksExtensionOnce) {
  // The extension is the source's text from its dot on, and a name that already ends in it, in
  // either case, stays as it is. "budget." loses its bare dot first, so that no double dot comes
  // out.
  const struct {
    const char* name;
    const char* source;
    const char* result;
  } cases[] = {
      {"BUDGET", "*.LDG", "BUDGET.LDG"},
      {"BUDGET.LDG", "*.LDG", "BUDGET.LDG"},
      {"budget.ldg", "*.LDG", "budget.ldg"},  // its own spelling stays
      {"my.budget", "*.LDG", "my.budget.LDG"},
      {"budget.", "*.LDG", "budget.LDG"},
      {"", "*.LDG", ".LDG"},
      {"NOTES", "RPT", "NOTESRPT"},  // a source without "." is all extension
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    SetExtension(name, c.source);
    EXPECT_EQ(name, c.result) << c.name << " + " << c.source;
  }
}

TEST(WithoutExtension, OnlyTheLastPartGoes) {
  EXPECT_EQ(WithoutExtension("BUDGET.LDG"), "BUDGET");
  EXPECT_EQ(WithoutExtension("my.budget.ldg"), "my.budget");
  EXPECT_EQ(WithoutExtension("README"), "README");
}

TEST(ShortenPath, LongPathsLoseTheirFirstDirectories) {
  // The full path is 30 characters long and just fits 30. For 26, dropping ACCOUNTS gives 25
  // characters; for 22, 1993 has to go too, which gives 20.
  const struct {
    const char* path;
    std::size_t maxLen;
    const char* shortened;
  } cases[] = {
      {"/ACCOUNTS/1993/HOUSEHLD/TAXES/", 26, "/.../1993/HOUSEHLD/TAXES/"},
      {"/ACCOUNTS/1993/HOUSEHLD/TAXES/", 22, "/.../HOUSEHLD/TAXES/"},
      {"/ACCOUNTS/1993/HOUSEHLD/TAXES/", 30, "/ACCOUNTS/1993/HOUSEHLD/TAXES/"},
      // The last directory stays, however long it is.
      {"/home/a/VERYLONGDIRECTORYNAME/", 10, "/.../VERYLONGDIRECTORYNAME/"},
      {"/VERYLONGDIRECTORYNAMEONLY/", 10, "/VERYLONGDIRECTORYNAMEONLY/"},
      {"/NOSLASHATALL", 5, "/NOSLASHATALL"},
  };
  for (const auto& c : cases) {
    std::string path = c.path;
    ShortenPath(path, c.maxLen);
    EXPECT_EQ(path, c.shortened) << c.path << " to " << c.maxLen;
  }
}

TEST(ShortenName, LongNamesKeepTheirStartAndExtension) {
  // In a width of 20, "household-budget-2024.LDG" keeps 13 characters of its start, then three
  // dots and the four of ".LDG": 13 + 3 + 4 = 20.
  const struct {
    const char* name;
    std::size_t width;
    const char* shown;
  } cases[] = {
      {"BUDGET.LDG", 10, "BUDGET.LDG"},
      {"household-budget-2024.LDG", 20, "household-bud....LDG"},
      {"household-budget-2024", 12, "househ...024"},         // no extension: its end stays
      {"notes.averyverylongextension", 12, "notes...sion"},  // so does a long extension's
      {".profile-of-the-user", 10, ".prof...er"},            // a leading dot is no extension
      {"abcdef", 3, "abc"},                                  // too narrow for the dots
  };
  for (const auto& c : cases) {
    const std::string shown = ShortenName(c.name, c.width);
    EXPECT_EQ(shown, c.shown) << c.name << " in " << c.width;
    // The caller has only this many cells, so the limit holds in every case, also where the dots
    // do not fit.
    EXPECT_LE(shown.size(), c.width);
  }
}

TEST(LessNoCase, CaseFoldsBeforeBytes) {
  // By bytes alone "Budget" would come first, since capitals have the lower codes.
  EXPECT_TRUE(LessNoCase("apple", "Budget"));
  EXPECT_FALSE(LessNoCase("Budget", "apple"));
  EXPECT_TRUE(LessNoCase("BUDGET", "budget"));  // equal folded: bytes decide
  // Equal names must not be less than each other, as a sort's comparison requires.
  EXPECT_FALSE(LessNoCase("budget", "budget"));
}

}  // namespace
