// Record files written as replacements: the old file stays until Close puts the new one in its
// place; a replacement never closed leaves it as it was. And the test for one file under two names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files/files.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunErrorOf;
using test::WriteBytes;

// Checks that a replacement is written beside the old file and takes its name only at Close, while
// Discard or destruction drops it. The tests follow one path, TryCreateReplacement, Write, then
// Close or not, and after it compare both the contents and the folder listing, so that a leftover
// replacement shows as an extra entry. The last test covers SameFile, which decides whether two
// names reach one file.
class PlatformReplacement : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};

  std::set<std::string> Entries(const fs::path& folder = ".") const { return test::FolderEntries(folder); }
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Keeps the permission, set-id and sticky bits and drops the file type, which stat returns in
  // the same field.
  return st.st_mode & 07777;
}

TEST_F(PlatformReplacement, TheOldFileStaysUntilCloseThenTheNewOneTakesItsPlace) {
  WriteBytes("DATA.BIN", "OLD-OLD-OLD-");
  RecordFile f;
  ASSERT_EQ(f.TryCreateReplacement("DATA.BIN", 4), 0);
  f.Write("NEW1");
  f.Write("NEW2");
  // Counts the records of the replacement, not the 3 of the old file.
  EXPECT_EQ(f.RecordCount(), 2);
  EXPECT_EQ(ReadBytes("DATA.BIN"), "OLD-OLD-OLD-");
  // The replacement lies beside the file, in the same folder.
  EXPECT_EQ(Entries().size(), 2u);
  f.Close();
  EXPECT_EQ(ReadBytes("DATA.BIN"), "NEW1NEW2");
  EXPECT_EQ(Entries(), std::set<std::string>{"DATA.BIN"});
}

TEST_F(PlatformReplacement, AReplacementNeverClosedLeavesTheOldFileAsItWas) {
  WriteBytes("DATA.BIN", "OLD-");
  {
    RecordFile dropped;
    ASSERT_EQ(dropped.TryCreateReplacement("DATA.BIN", 4), 0);
    dropped.Write("NEW1");
    // Closes the variable and removes the replacement without placing it. A second call does
    // nothing, whereas Close on a closed variable is error 103.
    dropped.Discard();
    EXPECT_FALSE(dropped.IsOpen());
    dropped.Discard();  // nothing left to drop
    EXPECT_EQ(ReadBytes("DATA.BIN"), "OLD-");
    EXPECT_EQ(Entries(), std::set<std::string>{"DATA.BIN"});
  }
  {
    // Here the variable just goes out of scope, and its destructor must drop the replacement as
    // Discard does.
    RecordFile forgotten;
    ASSERT_EQ(forgotten.TryCreateReplacement("DATA.BIN", 4), 0);
    forgotten.Write("NEW1");
  }
  EXPECT_EQ(ReadBytes("DATA.BIN"), "OLD-");
  EXPECT_EQ(Entries(), std::set<std::string>{"DATA.BIN"});
  // A new file that is never closed is not there at all.
  {
    RecordFile fresh;
    ASSERT_EQ(fresh.TryCreateReplacement("NEW.BIN", 4), 0);
    fresh.Write("NEW1");
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"DATA.BIN"});
}

TEST_F(PlatformReplacement, AnExistingFileKeepsItsSpellingItsPermissionsAndItsLinks) {
  fs::create_directory("Dados");
  WriteBytes("Dados/Saida.cvd", "OLD-");
  // The new file takes over the mode of the one it replaces, so 0640 must still be there after
  // Close.
  ASSERT_EQ(::chmod("Dados/Saida.cvd", 0640), 0);
  ASSERT_EQ(::symlink("Dados/Saida.cvd", "ATALHO.CVD"), 0);
  RecordFile f;
  ASSERT_EQ(f.TryCreateReplacement("DADOS/SAIDA.CVD", 4), 0);
  f.Write("NEW1");
  f.Close();
  EXPECT_EQ(Entries("Dados"), std::set<std::string>{"Saida.cvd"});
  EXPECT_EQ(ReadBytes("Dados/Saida.cvd"), "NEW1");
  EXPECT_EQ(ModeOf("Dados/Saida.cvd"), 0640u);

  // Through the link: the file it points to is replaced and the link stays a link.
  ASSERT_EQ(f.TryCreateReplacement("ATALHO.CVD", 4), 0);
  f.Write("NEW2");
  f.Close();
  EXPECT_TRUE(fs::is_symlink("ATALHO.CVD"));
  EXPECT_EQ(ReadBytes("Dados/Saida.cvd"), "NEW2");
  EXPECT_EQ(Entries("Dados"), std::set<std::string>{"Saida.cvd"});
}

TEST_F(PlatformReplacement, ANewFileGetsThePermissionsOfAFileCreatedDirectly) {
  RecordFile f;
  f.Create("DIRECT.BIN", 4);
  f.Close();
  ASSERT_EQ(f.TryCreateReplacement("REPLACED.BIN", 4), 0);
  f.Close();
  // Compared with a file made by Create rather than with a fixed number, since the umask of the
  // process decides the mode.
  EXPECT_EQ(ModeOf("REPLACED.BIN"), ModeOf("DIRECT.BIN"));
}

// What cannot be created directly cannot be created as a replacement either, with the same error.
TEST_F(PlatformReplacement, RefusesWhatCreateRefusesWithTheSameError) {
  fs::create_directory("PASTA");
  WriteBytes("ARQUIVO", "x");
  for (const char* name : {"NADA/DATA.BIN", "PASTA", "ARQUIVO/DATA.BIN", ""}) {
    RecordFile direct, replacement;
    // The direct creation supplies the expected number, so the two ways cannot drift apart
    // unnoticed.
    int expected = direct.TryCreate(name, 4);
    EXPECT_NE(expected, 0) << name;
    EXPECT_EQ(replacement.TryCreateReplacement(name, 4), expected) << name;
    EXPECT_FALSE(replacement.IsOpen()) << name;
  }
  EXPECT_EQ(Entries(), (std::set<std::string>{"ARQUIVO", "PASTA"}));
  EXPECT_TRUE(fs::is_empty("PASTA"));
}

TEST_F(PlatformReplacement, AFileThatCannotBeWrittenIsNotReplaced) {
  // The superuser passes over permission bits, so the refusal expected below would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  WriteBytes("LEITURA.CVD", "OLD-");
  ASSERT_EQ(::chmod("LEITURA.CVD", 0444), 0);
  RecordFile f;
  // Renaming over a file needs write permission on the folder only, not on the file, so the file's
  // own permission has to be checked when the replacement is created.
  EXPECT_EQ(f.TryCreateReplacement("LEITURA.CVD", 4), 5);
  EXPECT_EQ(ReadBytes("LEITURA.CVD"), "OLD-");
  EXPECT_EQ(Entries(), std::set<std::string>{"LEITURA.CVD"});
}

TEST_F(PlatformReplacement, ADeviceIsWrittenAsItStands) {
  RecordFile f;
  // A rename here would put a plain file where the device was, so the bytes go straight to the
  // device.
  ASSERT_EQ(f.TryCreateReplacement("/dev/null", 4), 0);
  f.Write("NEW1");
  f.Close();
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(PlatformReplacement, AFailedPlacementStopsWithError101AndLeavesNoReplacement) {
  fs::create_directory("PASTA");
  WriteBytes("PASTA/DATA.BIN", "OLD-");
  RecordFile f;
  ASSERT_EQ(f.TryCreateReplacement("PASTA/DATA.BIN", 4), 0);
  f.Write("NEW1");
  // The file became a folder that holds something: the new file cannot take its place.
  fs::remove("PASTA/DATA.BIN");
  // A plain file cannot be renamed onto a folder, so the placement fails even for the superuser.
  fs::create_directories("PASTA/DATA.BIN/sub");
  auto stop = RunErrorOf([&] { f.Close(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("PASTA/DATA.BIN"), std::string::npos) << stop->detail;
  // Only the folder that took the name remains: the failed Close removed the replacement, and it
  // leaves the variable closed too.
  EXPECT_EQ(Entries("PASTA"), std::set<std::string>{"DATA.BIN"});
  EXPECT_FALSE(f.IsOpen());
}

struct Pair {
  const char* a;
  const char* b;
  bool same;
};

TEST_F(PlatformReplacement, SameFileTellsOneFileUnderTwoNames) {
  fs::create_directory("sub");
  WriteBytes("dados.txt", "1 0\nA\n");
  // Has the same contents as dados.txt, so comparing bytes instead of identity would give a wrong
  // match.
  WriteBytes("OUTRO.TXT", "1 0\nA\n");
  ASSERT_EQ(::symlink("dados.txt", "LINK.TXT"), 0);
  // A hard link is a second name for the same file with no link to resolve, so comparing resolved
  // paths would miss it.
  ASSERT_EQ(::link("dados.txt", "sub/ELO.TXT"), 0);
  // Kept in a variable because the table stores only a pointer into it.
  const std::string absolute = (dir.path() / "dados.txt").string();
  // Names match without regard to case or trailing blanks, and through links and "..". A file that
  // does not exist is not the same as any other, not even under its own name: NOVO.CVD against
  // itself is false.
  const Pair cases[] = {
      {"dados.txt", "dados.txt", true},        {"DADOS.TXT", "dados.txt", true},
      {"DADOS.TXT  ", "Dados.Txt", true},      {"./DADOS.TXT", "DADOS.TXT", true},
      {"SUB/../DADOS.TXT", "DADOS.TXT", true}, {absolute.c_str(), "DADOS.TXT", true},
      {"LINK.TXT", "DADOS.TXT", true},         {"SUB/ELO.TXT", "DADOS.TXT", true},
      {"OUTRO.TXT", "DADOS.TXT", false},       {"NOVO.CVD", "DADOS.TXT", false},
      {"NOVO.CVD", "NOVO.CVD", false},         {"", "", false},
  };
  // Each pair is tried both ways round, since the answer must not depend on the order.
  for (const Pair& c : cases) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace cv
