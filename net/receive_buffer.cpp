/*
 * Fills a per-connection block with one receive at a time and hands it out byte by byte. ReadLine
 * builds lines from those bytes and asks DataReady before each read, so recv runs only after
 * WaitReadable has seen data or the connection's end. Otherwise ReadLine spends idle turns, which
 * add up against the line's idle limit.
 */
#include "net/receive_buffer.h"

#include <errno.h>

#include "net/socket.h"
#include "socket_headers.h"

namespace tessaron {

std::unique_ptr<ReceiveBuffer> NewReceiveBuffer(int socket) {
  auto buffer = std::make_unique<ReceiveBuffer>();
  buffer->socket = socket;
  return buffer;
}

void FreeReceiveBuffer(std::unique_ptr<ReceiveBuffer>& buffer) { buffer.reset(); }

bool DataReady(ReceiveBuffer* buffer) {
  if (buffer == nullptr) return false;
  if (buffer->position < buffer->count) return true;
  return WaitReadable(buffer->socket);
}

bool ReadByte(ReceiveBuffer* buffer, char* byte) {
  *byte = 0;
  if (buffer == nullptr) return false;
  // A closed connection gives 0 and a failed recv -1. Either goes into count, so the buffer stays
  // empty and the next read receives again.
  if (buffer->position >= buffer->count) {
    buffer->position = 0;
    ssize_t received;
    do {
      received = recv(buffer->socket, buffer->data, kReceiveBufferSize, 0);
    } while (received < 0 && errno == EINTR);
    buffer->count = static_cast<int32_t>(received);
    if (buffer->count <= 0) return false;
  }
  *byte = buffer->data[buffer->position++];
  return true;
}

bool ReadLine(ReceiveBuffer* buffer, std::string* line, int seconds, size_t max_length) {
  line->clear();
  // Without a buffer nothing can ever arrive; with no idle limit we would wait forever.
  if (buffer == nullptr) return false;
  int64_t idle_ms = 0;
  for (;;) {
    const bool empty = buffer->position >= buffer->count;
    // Looked at only when nothing is buffered, so bytes already received are still handed out
    // after the bound ended.
    if (empty && buffer->bound != nullptr && buffer->bound->Expired()) return false;
    if (DataReady(buffer)) {
      char byte;
      if (!ReadByte(buffer, &byte)) return false;
      if (byte == '\n') {
        if (!line->empty() && line->back() == '\r') line->pop_back();
        return true;
      }
      line->push_back(byte);
      // Checked after the push, so a refused line holds exactly max_length bytes and the rest
      // stays buffered for the next call.
      if (line->size() >= max_length) return false;
    } else {
      // Idle time is never reset when a byte comes. With seconds 10, the 101st turn of 100 ms
      // brings idle_ms to 10100, past 10000.
      idle_ms += IdleTurn(buffer->socket, buffer->bound);
      if (seconds != 0 && idle_ms > 1000LL * seconds) return false;
    }
  }
}

}  // namespace tessaron
