/*
 * Checks the layer below the dialogs, where records and files meet and errors come back as result
 * codes instead of boxes. DataRecord maps a record number to a value inside the groups, and the
 * save and load functions go through the records in that order. The groups are global, so a test
 * sets or clears them before it relies on their contents.
 */
#include "calc/datafile.h"

#include <cerrno>
#include <string>

#include "temp_dir.h"

namespace calctest {
namespace {

using namespace calc;

// value() throws on text that does not parse, so a mistyped amount cannot pass as a number.
Real48 R(std::string_view text) { return ParseReal48(text).value(); }

std::string RecordBytes(Real48 x) { return std::string(x.bytes.begin(), x.bytes.end()); }

using DataFile = TempDirTest;

TEST_F(DataFile, RecordsFollowTheGroupsTotalFirst) {
  struct Case {
    int record;
    GroupIndex group;
    int entry;
  };
  // Each group takes one record for its total and one per category: cash fills 0 to 6, so the
  // fixed total is record 7.
  const Case cases[] = {{0, CashGroup, 0},       {1, CashGroup, 1},      {6, CashGroup, 6},
                        {7, FixedGroup, 0},      {15, PropertyGroup, 0}, {24, EquityGroup, 0},
                        {30, ShortTermGroup, 0}, {34, LongTermGroup, 0}, {38, OtherGroup, 0},
                        {41, OtherGroup, 3}};
  for (const Case& c : cases) {
    // Compares addresses: the record must be the live value in the group, not a copy.
    EXPECT_EQ(DataRecord(c.record), &Group(c.group).entries[c.entry].value) << c.record;
  }
  EXPECT_EQ(DataRecord(-1), nullptr);
  EXPECT_EQ(DataRecord(kDataRecordCount), nullptr);
}

TEST_F(DataFile, SavingZerosGives252ZeroBytes) {
  const DataFileResult saved = SaveDataRecords("ZERO.LDG");
  EXPECT_EQ(saved.io_result, 0);
  EXPECT_EQ(saved.records, kDataRecordCount);
  EXPECT_EQ(Get("ZERO.LDG"), std::string(kDataFileSize, '\0'));
}

TEST_F(DataFile, LoadBringsBackValuesAndTotalsAsStored) {
  SetCategoryValue(CashGroup, 1, R("1234.5"));
  SetCategoryValue(OtherGroup, 3, R("99.99"));
  ASSERT_EQ(SaveDataRecords("HOME.LDG").io_result, 0);
  const std::string saved = Get("HOME.LDG");
  EXPECT_EQ(saved.substr(0, 6), RecordBytes(R("1234.5")));
  // Without a length, substr runs to the end, so this also proves that nothing follows record 41.
  EXPECT_EQ(saved.substr(41 * 6), RecordBytes(R("99.99")));

  // A total that does not match its categories is kept as the file holds it.
  std::string edited = saved;
  edited.replace(7 * 6, 6, RecordBytes(R("5")));
  // Bytes after the last record are ignored and are no error.
  Put("ODD.LDG", edited + "bytes after the last record");
  ClearAllValues();
  const DataFileResult loaded = LoadDataRecords("ODD.LDG");
  EXPECT_EQ(loaded.io_result, 0);
  EXPECT_EQ(loaded.records, kDataRecordCount);
  EXPECT_EQ(Group(CashGroup).total(), R("1234.5"));
  EXPECT_EQ(Group(OtherGroup).entries[3].value, R("99.99"));
  EXPECT_EQ(Group(FixedGroup).total(), R("5"));
  // The file holds 0 for this category, so the total goes from 5 to 5 + 2 = 7.
  SetCategoryValue(FixedGroup, 1, R("2"));  // moves the loaded total by the difference
  EXPECT_EQ(Group(FixedGroup).total(), R("7"));
}

TEST_F(DataFile, AShortFileKeepsTheRecordsBeforeTheGap) {
  SetCategoryValue(CashGroup, 2, R("8"));
  Put("SHORT.LDG", RecordBytes(R("500")) + "abc");
  const DataFileResult loaded = LoadDataRecords("SHORT.LDG");
  EXPECT_EQ(loaded.io_result, pc::dos::kIoReadPastEnd);
  EXPECT_EQ(loaded.records, 1);
  // Counts the partial record too: 6 + 3 = 9 bytes, though only one record is complete.
  EXPECT_EQ(loaded.bytes, 9u);
  EXPECT_EQ(Group(CashGroup).total(), R("500"));
  EXPECT_EQ(Group(CashGroup).entries[1].value, kReal48Zero);  // untouched by the 3 bytes
  EXPECT_EQ(Group(CashGroup).entries[2].value, R("8"));
}

TEST_F(DataFile, FailuresReportTheirIoResult) {
  EXPECT_EQ(LoadDataRecords("MISSING.LDG").io_result, pc::dos::kFileNotFound);
  EXPECT_EQ(SaveDataRecords("nodir/X.LDG").io_result, pc::dos::kPathNotFound);

  pc::dos::Fault full;
  full.on = pc::dos::Fault::On::Write;
  full.host_errno = ENOSPC;
  // Injected only now, so that the two calls above meet real errors.
  pc::dos::InjectFault(full);
  const DataFileResult saved = SaveDataRecords("FULL.LDG");
  EXPECT_EQ(saved.io_result, pc::dos::kIoDiskFull);
  EXPECT_EQ(saved.records, 0);
}

}  // namespace
}  // namespace calctest
