// Feeds arbitrary bytes, with timeouts between some of them, to the terminal key decoder:
// whatever a terminal (or a pipe) sends must give well-formed events and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tessaron::InputEvent;
  using tessaron::InputType;
  bool line_input = size > 0 && (data[0] & 1);
  tessaron::TerminalKeyDecoder decoder(
      [](const InputEvent& e) {
        if ((e.type == InputType::kKeyDown || e.type == InputType::kKeyUp) &&
            (e.vk <= 0 || e.vk > 255)) {
          std::abort();
        }
        if (e.type == InputType::kCharacter && e.ch < 0x20) std::abort();
      },
      line_input);
  // The keyboard protocol in force from the start, or from the terminal's answer to a push.
  decoder.set_key_protocol(size > 0 && (data[0] & 2));
  decoder.set_reply_sink([&decoder](const tessaron::TerminalReply& reply) {
    if (reply.kind == tessaron::TerminalReply::kKeyProtocolFlags) {
      decoder.set_key_protocol(reply.flags != 0);
    }
  });
  for (size_t i = 0; i < size; ++i) {
    // 0xFF 0xFE is taken as "time passes" so the fuzzer reaches the timeout paths.
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFE) {
      decoder.Idle(tessaron::TerminalKeyDecoder::kEscTimeoutMs);
      ++i;
      continue;
    }
    decoder.Add(data[i]);
  }
  decoder.Idle(tessaron::TerminalKeyDecoder::kEscTimeoutMs);
  if (decoder.Pending()) std::abort();
  decoder.End();
  if (decoder.Pending() || decoder.InPaste()) std::abort();
  return 0;
}
