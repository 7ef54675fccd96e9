/*
 * Tests the buffer over a real loopback connection whose peer the test writes to and closes by
 * hand. The headless console's fake clock drives the alarms and idle turns, so waits are checked
 * to the millisecond. TIMEOUT_REDE=0 makes WaitReadable look without waiting, so the clock moves
 * in IdleTurn's 100 ms turns.
 */
#include "net/receive_buffer.h"

#include <gtest/gtest.h>

#include "base/temporary_config.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "net/socket.h"

namespace tessaron {
namespace {

// A connection to a loopback peer that the test writes to by hand; fake clock, readiness
// wait 0.
class ReceiveBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = ConnectTcp("127.0.0.1", server_.port());
    ASSERT_GE(fd_, 0);
    peer_ = server_.Accept();
    ASSERT_GE(peer_, 0);
    buffer_ = NewReceiveBuffer(fd_);
  }
  void TearDown() override {
    FreeReceiveBuffer(buffer_);
    CloseSocket(fd_);
    // peer_ is -1 once PeerCloses ran, so the peer is not closed twice.
    if (peer_ >= 0) CloseSocket(peer_);
  }
  void PeerWrites(std::string_view data) { ASSERT_EQ(WriteSome(peer_, data), data.size()); }
  void PeerCloses() {
    CloseSocket(peer_);
    peer_ = -1;
  }
  int64_t Now() { return console_.clock().NowMs(); }

  // These are declared before the listener and the connection, so the console, socket layer and
  // setting exist when SetUp connects and outlive the connection at teardown.
  HeadlessConsole console_;
  SocketLayer sockets_;
  TemporaryConfig config_{"[KORVAL]\r\nTIMEOUT_REDE=0\r\n"};
  LoopbackListener server_;
  int fd_ = -1;
  int peer_ = -1;
  std::unique_ptr<ReceiveBuffer> buffer_;
};

TEST_F(ReceiveBufferTest, NewBufferIsEmpty) {
  EXPECT_EQ(buffer_->socket, fd_);
  // position starts at the block size and count at 0, so the first read must receive.
  EXPECT_EQ(buffer_->position, 4096);
  EXPECT_EQ(buffer_->count, 0);
}

TEST_F(ReceiveBufferTest, LineEnds) {
  // The CR LF after "inside\n" gives an empty line, "x\r\r\n" keeps one CR, and a CR inside a line
  // stays in it.
  PeerWrites("crlf\r\nlf\ncr\rinside\n\r\nx\r\r\n\nlast\r\n");
  static const char* kLines[] = {"crlf", "lf", "cr\rinside", "", "x\r", "", "last"};
  std::string line;
  for (const char* expected : kLines) {
    EXPECT_TRUE(ReadLine(buffer_.get(), &line, 10));
    EXPECT_EQ(line, expected);
  }
}

TEST_F(ReceiveBufferTest, PeerClosingMidLineGivesWhatArrived) {
  PeerWrites("whole\r\npart");
  PeerCloses();
  std::string line;
  EXPECT_TRUE(ReadLine(buffer_.get(), &line, 10));
  EXPECT_EQ(line, "whole");
  // The half line stays in *line although the result is false, because recv gave 0 at the peer's
  // close.
  EXPECT_FALSE(ReadLine(buffer_.get(), &line, 10));
  EXPECT_EQ(line, "part");
  char byte = 'x';
  EXPECT_FALSE(ReadByte(buffer_.get(), &byte));  // receives again, and fails again
  EXPECT_EQ(byte, 0);
  EXPECT_LE(buffer_->count, 0);
}

TEST_F(ReceiveBufferTest, SilentPeerIsGivenUpAfterTheIdleTurns) {
  static const struct {
    int seconds;
    int64_t waited_ms;
  } kCases[] = {{10, 10100}, {1, 1100}};  // 10 x seconds + 1 turns of 100 ms
  for (const auto& c : kCases) {
    std::string line = "old";
    const int64_t start = Now();
    EXPECT_FALSE(ReadLine(buffer_.get(), &line, c.seconds));
    EXPECT_EQ(Now() - start, c.waited_ms) << c.seconds;
    // *line is cleared on entry, so the old text is gone even though nothing came.
    EXPECT_EQ(line, "");
  }
}

TEST_F(ReceiveBufferTest, IdleTimeOfTheWholeLineCounts) {
  // A byte every 3 s never lets 10 s pass without data, but the line's idle time adds up.
  for (int i = 1; i <= 5; ++i) {
    // Bytes come at 3, 6, 9, 12 and 15 s. Idle time keeps growing across them, so it passes 10000
    // ms after 'c' and before 'd' arrives, giving "abc".
    console_.clock().AddAlarm(3000 * i, [this, i] { PeerWrites(std::string(1, 'a' + i - 1)); });
  }
  std::string line;
  const int64_t start = Now();
  EXPECT_FALSE(ReadLine(buffer_.get(), &line, 10));
  EXPECT_EQ(line, "abc");
  EXPECT_GT(Now() - start, 10000);
  EXPECT_LE(Now() - start, 10100);
}

TEST_F(ReceiveBufferTest, NoLimitWaitsAsLongAsItTakes) {
  // With seconds 0, even 600 s of idle turns never end the line.
  console_.clock().AddAlarm(Now() + 600000, [this] { PeerWrites("late\r\n"); });
  std::string line;
  EXPECT_TRUE(ReadLine(buffer_.get(), &line, 0));
  EXPECT_EQ(line, "late");
}

TEST_F(ReceiveBufferTest, TheBoundOfTheExchangeEndsALine) {
  // Esc while the peer is silent: the line ends at once, whatever its own idle limit.
  WaitBound abandoned(60000, /*escape_abandons=*/true);
  // The buffer only points at the bound, so the test clears the pointer at the end and it never
  // outlives the local bound.
  buffer_->bound = &abandoned;
  console_.PressKeyAt(Now() + 500, kVkEscape);
  std::string line;
  int64_t start = Now();
  EXPECT_FALSE(ReadLine(buffer_.get(), &line, 0));
  EXPECT_EQ(abandoned.end(), WaitEnd::kEscape);
  EXPECT_GE(Now() - start, 500);
  // The end can come up to 20 ms late, because an idle turn looks at the bound in 20 ms slices.
  EXPECT_LE(Now() - start, 520);

  // A byte every 30 ms never leaves the line idle, but the deadline still ends it.
  WaitBound deadline(2000, /*escape_abandons=*/false);
  buffer_->bound = &deadline;
  start = Now();
  for (int i = 1; i <= 200; ++i) {
    // Bytes keep arriving, but the buffer runs empty between them and the bound is looked at then,
    // so the 2000 ms deadline still ends the line.
    console_.clock().AddAlarm(start + 30 * i, [this] { PeerWrites("t"); });
  }
  EXPECT_FALSE(ReadLine(buffer_.get(), &line, 0));
  EXPECT_EQ(deadline.end(), WaitEnd::kDeadline);
  EXPECT_GE(Now() - start, 2000);
  EXPECT_LE(Now() - start, 2040);
  // About 2000 / 30 = 66 bytes arrive before the deadline, hence the window of 60 to 68.
  EXPECT_GE(line.size(), 60u);
  EXPECT_LE(line.size(), 68u);
  buffer_->bound = nullptr;
}

TEST_F(ReceiveBufferTest, LineLengthIsBounded) {
  PeerWrites(std::string(100, 'z') + "\n");
  std::string line;
  // With a limit of 64, the 64th z ends the call, since the size reaches max_length right after
  // its push.
  EXPECT_FALSE(ReadLine(buffer_.get(), &line, 10, 64));
  EXPECT_EQ(line, std::string(64, 'z'));
  // The other 36 z and the LF are still buffered.
  EXPECT_TRUE(ReadLine(buffer_.get(), &line, 10));  // the rest is still there
  EXPECT_EQ(line, std::string(36, 'z'));
}

TEST_F(ReceiveBufferTest, BytesComeInBlocks) {
  std::string data;
  // 10000 bytes take at least three receives of at most 4096 each, and i % 251 makes a byte out of
  // place show.
  for (int i = 0; i < 10000; ++i) data += static_cast<char>(i % 251);
  PeerWrites(data);
  PeerCloses();
  std::string got;
  char byte;
  // DataReady comes first, so the loop never blocks in recv. After the close it is true,
  // ReadByte's recv gives 0, and the loop ends.
  while (DataReady(buffer_.get()) && ReadByte(buffer_.get(), &byte)) {
    EXPECT_LE(buffer_->count, 4096);
    got += byte;
  }
  EXPECT_EQ(got, data);
}

TEST_F(ReceiveBufferTest, AbsentBuffer) {
  char byte = 'x';
  std::string line = "old";
  EXPECT_FALSE(DataReady(nullptr));
  EXPECT_FALSE(ReadByte(nullptr, &byte));
  EXPECT_EQ(byte, 0);
  // *line is cleared before the null check, so it is empty even for an absent buffer.
  EXPECT_FALSE(ReadLine(nullptr, &line, 0));
  EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace tessaron
