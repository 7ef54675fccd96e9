// The file job's case that rests on POSIX file modes under a umask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/file_job_testing.h"
#include "app/result_delivery.h"
#include "app/translate_file.h"

namespace tessaron {
namespace {

// A target the file job creates has the mode of one a typed phrase's translation creates:
// readable and writable by all that the umask allows, as other programs make their files.
TEST_F(TranslateFileTest, TheTargetIsCreatedLikeAPhrasesTarget) {
  const mode_t old_mask = umask(0);
  EXPECT_TRUE(TranslateFile(Source("um\n"), 'A', root_ + "/job.txt"));
  EXPECT_TRUE(WriteResult("EN um", root_ + "/phrase.txt"));
  umask(old_mask);
  struct stat job, phrase;
  ASSERT_EQ(stat((root_ + "/job.txt").c_str(), &job), 0);
  ASSERT_EQ(stat((root_ + "/phrase.txt").c_str(), &phrase), 0);
  EXPECT_EQ(job.st_mode & 0777, 0666u);
  EXPECT_EQ(job.st_mode & 0777, phrase.st_mode & 0777);
  EXPECT_EQ(Read(root_ + "/job.txt"), Read(root_ + "/phrase.txt"));
}

}  // namespace
}  // namespace tessaron
