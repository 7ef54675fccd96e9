// The family's places on Windows, and the conversion of paths at the system's edge.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "base/files.h"
#include "base/paths.h"
#include "base/wide_path.h"

namespace tessaron {
namespace {

namespace fs = std::filesystem;

// A variable set for one case and put back after it.
class SavedVariable {
 public:
  // Records whether the variable existed, and its value, so the destructor can restore it or
  // remove it.
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = getenv(name);
    had_ = value != nullptr;
    if (had_) value_ = value;
  }
  ~SavedVariable() { had_ ? setenv(name_, value_.c_str(), 1) : unsetenv(name_); }

 private:
  // Borrowed, not copied: the name must outlive the object, as the string literals passed here do.
  const char* name_;
  std::string value_;
  bool had_ = false;
};

TEST(WindowsPathsTest, FamilyDirectoryIsUnderAppData) {
  SavedVariable saved("APPDATA");
  // The value has backslashes and a byte above ASCII. The directory comes back with forward
  // slashes and that byte unchanged.
  setenv("APPDATA", "C:\\Users\\Jo\xe3o\\AppData\\Roaming", 1);
  EXPECT_EQ(FamilyConfigDirectory(), "C:/Users/Jo\xe3o/AppData/Roaming/korval/");
  EXPECT_EQ(FamilyConfigFile(), "C:/Users/Jo\xe3o/AppData/Roaming/korval/KORVAL.INI");
  // A value that already ends in a slash gets no second one.
  setenv("APPDATA", "D:/perfil/", 1);
  EXPECT_EQ(FamilyConfigDirectory(), "D:/perfil/korval/");
}

// A tree unpacked anywhere, in a folder whose name has blanks and accented letters.
TEST(WindowsPathsTest, DataRootIsTheZenariFolderBesideThePrograms) {
  // The process id keeps runs of this test in separate folders.
  const std::string root = NarrowPath(fs::temp_directory_path().wstring()) + "/tessaron paths " +
                           std::to_string(GetCurrentProcessId()) + "/programa\xe7\xe3o";
  ASSERT_TRUE(MakeDirectories(root));
  EXPECT_EQ(InstalledDataRoot(root), "") << "no zenari yet";
  ASSERT_TRUE(MakeDirectories(root + "/zenari"));
  EXPECT_EQ(InstalledDataRoot(root), root + "/zenari");
  EXPECT_EQ(InstalledDataRoot(root + "/"), root + "/zenari");
  EXPECT_EQ(InstalledDataRoot(""), "");
  // WidePath writes backslashes, so cutting at the last one drops "programa…". The per-process
  // folder is then removed with everything under it.
  fs::remove_all(WidePath(root).substr(0, WidePath(root).rfind(L'\\')));
}

TEST(WindowsPathsTest, EnvironmentNamesTheDataRootFirst) {
  SavedVariable saved("TESSARON_DATA_ROOT");
  // Every trailing slash is trimmed, not just one.
  setenv("TESSARON_DATA_ROOT", "C:/dados/zenari//", 1);
  EXPECT_EQ(DataRoot(), "C:/dados/zenari");
  setenv("TESSARON_DATA_ROOT", "C:/", 1);
  EXPECT_EQ(DataRoot(), "C:/") << "a drive's root keeps its slash";
}

TEST(WindowsPathsTest, ExecutableIsFoundWithItsFolder) {
  const std::string path = ExecutablePath();
  const std::string dir = ExecutableDirectory();
  ASSERT_FALSE(dir.empty());
  // The directory is the path's prefix, followed by a slash.
  EXPECT_EQ(path.substr(0, dir.size() + 1), dir + "/");
  // 14 is the length of "/base_test.exe", the name of the test binary.
  EXPECT_EQ(path.substr(path.size() - 14), "/base_test.exe");
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(CurrentDirectory(), NarrowPath(fs::current_path().wstring()));
}

TEST(WindowsPathsTest, PathsCrossTheSystemEdgeWide) {
  static const struct {
    const char* narrow;
    const wchar_t* wide;
  } kCases[] = {
      {"C:/Users/Jo\xe3o/a\x80.txt", L"C:\\Users\\Jo\u00e3o\\a\u20ac.txt"},
      {"relativo/ma\xe7\xe3", L"relativo\\ma\u00e7\u00e3"},
      {"", L""},
  };
  for (const auto& c : kCases) {
    // Both directions are checked: WidePath turns "/" into "\\", and NarrowPath turns it back.
    EXPECT_TRUE(WidePath(c.narrow) == c.wide) << c.narrow;
    EXPECT_EQ(NarrowPath(c.wide), c.narrow);
  }
  // Text keeps its backslashes; what the code page lacks becomes "?".
  EXPECT_TRUE(WideText("a\\b") == L"a\\b");
  // The surrogate pair of a character beyond the BMP becomes a single "?".
  EXPECT_EQ(NarrowText(L"\u4e2d\\\U0001F600x"), "?\\?x");
}

TEST(WindowsPathsTest, FilesWithAccentedNamesAreWrittenAndRead) {
  const std::string dir = NarrowPath(fs::temp_directory_path().wstring()) + "/tessaron files " +
                          std::to_string(GetCurrentProcessId()) + "/sub/p\xe1gina";
  ASSERT_TRUE(MakeDirectories(dir));
  const std::string file = dir + "/tradu\xe7\xe3o.txt";
  // The CR LF and the trailing 0x1a byte must come back unchanged.
  ASSERT_TRUE(ReplaceFileAtomically(file, "um\r\ndois\x1a"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, &text));
  EXPECT_EQ(text, "um\r\ndois\x1a") << "read as bytes, never as text";
  FileIdentity before, after;
  ASSERT_TRUE(GetFileIdentity(file, &before));
  ASSERT_TRUE(ReplaceFileAtomically(file, "outro texto"));
  ASSERT_TRUE(GetFileIdentity(file, &after));
  // Replacing the file yields a new file, so its identity changes.
  EXPECT_NE(before, after);
  EXPECT_FALSE(GetFileIdentity(dir, &after)) << "a folder is not a file";
  EXPECT_FALSE(FileExists(dir));
  // Cutting before "\\sub" leaves the per-process folder, which is removed whole.
  fs::remove_all(WidePath(dir).substr(0, WidePath(dir).find(L"\\sub")));
}

}  // namespace
}  // namespace tessaron
