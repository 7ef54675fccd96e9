// Buffered reading from a connection: blocks of up to 4096 bytes received at once and
// handed out a byte at a time, and whole lines with an idle limit.
#ifndef TESSARON_NET_RECEIVE_BUFFER_H_
#define TESSARON_NET_RECEIVE_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/wait_bound.h"

namespace tessaron {

inline constexpr int32_t kReceiveBufferSize = 4096;
// ReadLine's default bound on one line.
inline constexpr size_t kMaxLineLength = 65536;

// One per connection. Empty whenever position >= count.
struct ReceiveBuffer {
  int socket = -1;
  char data[kReceiveBufferSize];
  int32_t position = kReceiveBufferSize;  // next unread byte
  int32_t count = 0;  // bytes of the last receive; 0 or less once the connection ended
  // The bound of the exchange the reads belong to, or null; set by the caller, who keeps it
  // alive while the buffer is read.
  WaitBound* bound = nullptr;
};

// A new, empty buffer on the socket. Releasing it does not close the socket.
std::unique_ptr<ReceiveBuffer> NewReceiveBuffer(int socket);
void FreeReceiveBuffer(std::unique_ptr<ReceiveBuffer>& buffer);

// True when a byte can be had without blocking. False for an absent buffer.
bool DataReady(ReceiveBuffer* buffer);

// The next byte: true, or false with *byte = 0 when there is no buffer or the connection
// ended or failed. An empty buffer is refilled by one receive, which waits for data: call
// DataReady first when waiting is not wanted.
bool ReadByte(ReceiveBuffer* buffer, char* byte);

// One line without its line end (LF, or CR LF; a CR elsewhere stays). False, with the bytes
// read so far in *line, when the connection ends, when more than `seconds` of idle time pass
// (0: no limit; the idle time of the whole line counts, not only since the last byte), or
// when the line reaches max_length bytes without ending, or when the buffer's bound ends
// (looked at whenever the buffer must wait for the connection).
bool ReadLine(ReceiveBuffer* buffer, std::string* line, int seconds,
              size_t max_length = kMaxLineLength);

}  // namespace tessaron

#endif  // TESSARON_NET_RECEIVE_BUFFER_H_
