/*
 * Tests SharedMbrola against two libraries: TEST_MBROLA_FULL, which exports every entry point, and
 * TEST_MBROLA_PARTIAL, which lacks one. The tests check the order of candidates, that calls reach
 * the bound library, and that nothing is called while unbound.
 */
#include "frontend/shared_mbrola.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron::frontend {
namespace {

TEST(SharedMbrolaTest, BindsTheFirstLibraryThatOpensAndCallsReachIt) {
  SharedMbrola mbrola({"/nonexistent/libmbrola.so", TEST_MBROLA_FULL, TEST_MBROLA_PARTIAL});
  ASSERT_TRUE(mbrola.Bind());
  EXPECT_EQ(mbrola.path(), TEST_MBROLA_FULL);
  // The bound library answers Init with 9 for this path and -1 for an empty one, which is what the
  // test expects of it.
  EXPECT_EQ(mbrola.Init("/data/br4"), 9);
  EXPECT_EQ(mbrola.Init(""), -1);

  mbrola.Write("ab\r\n");
  EXPECT_EQ(mbrola.LastError(), 0);
  mbrola.Flush();
  std::vector<int16_t> samples(16000, -1);
  // After a write and a flush, Read returns the four written bytes of "ab\r\n" as samples, and
  // then 0 once they are drained.
  ASSERT_EQ(mbrola.Read(samples.data(), 16000), 4);
  EXPECT_EQ(samples[0], 'a');
  EXPECT_EQ(samples[3], '\n');
  EXPECT_EQ(mbrola.Read(samples.data(), 16000), 0);

  // An unknown line sets error 5. Reset clears it, and after SetNoError(1) the next bad line sets
  // none.
  mbrola.Write("?\r\n");
  EXPECT_EQ(mbrola.LastError(), 5);
  mbrola.Reset();
  EXPECT_EQ(mbrola.LastError(), 0);
  mbrola.SetNoError(1);
  mbrola.Write("?\r\n");
  EXPECT_EQ(mbrola.LastError(), 0);
  mbrola.Close();

  mbrola.Release();
  EXPECT_EQ(mbrola.path(), "");
  EXPECT_EQ(mbrola.Init("/data/br4"), -1);
}

TEST(SharedMbrolaTest, ALibraryLackingAnEntryPointIsReleasedAndNothingIsBound) {
  // The first library that opens is the one: a complete one after it is not tried.
  SharedMbrola mbrola({TEST_MBROLA_PARTIAL, TEST_MBROLA_FULL});
  EXPECT_FALSE(mbrola.Bind());
  EXPECT_EQ(mbrola.path(), "");
  // Unbound, nothing is called.
  EXPECT_EQ(mbrola.Init("/data/br4"), -1);
  int16_t sample = 0;
  EXPECT_EQ(mbrola.Read(&sample, 1), -1);
  EXPECT_NE(mbrola.LastError(), 0);
  mbrola.Write("a 100\r\n");
  mbrola.Reset();
  mbrola.Close();
}

TEST(SharedMbrolaTest, NoLibraryFoundFailsTheBinding) {
  SharedMbrola mbrola({"/nonexistent/libmbrola.so", "libtessaron-no-such-library.so"});
  EXPECT_FALSE(mbrola.Bind());
}

TEST(SharedMbrolaTest, TheProgramsOwnFolderIsSearchedFirst) {
  const std::vector<std::string> candidates = MbrolaLibraryCandidates();
  ASSERT_EQ(candidates.size(), 3u);
  // "libmbrola.so"; "mbrola.dll" in a Windows build.
  const std::string name = MbrolaLibraryName();
  EXPECT_TRUE(name == "libmbrola.so" || name == "mbrola.dll") << name;
  // The test binary's own folder.
  EXPECT_TRUE(candidates[0].ends_with("/frontend/" + name)) << candidates[0];
  EXPECT_TRUE(candidates[1].ends_with("/frontend/../lib/tessaron/" + name)) << candidates[1];
  EXPECT_EQ(candidates[2], name);
}

}  // namespace
}  // namespace tessaron::frontend
