// The test audio device: keeps every block it is given, with its format and order, and
// finishes blocks on the fake clock after their playing time, one after another, as a
// sound card would. Tests assert what was played; a TestRuntime (speech/test_runtime.h)
// gives the runtime's wave player one:
//
//   TestRuntime rt;
//   PlayWaveFile(path);
//   EXPECT_EQ(rt.audio->blocks[0].bytes.size(), 256u);
#ifndef TESSARON_SPEECH_CAPTURE_AUDIO_H_
#define TESSARON_SPEECH_CAPTURE_AUDIO_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/fake_clock.h"
#include "speech/audio_device.h"

namespace tessaron {

struct CapturedBlock {
  PcmFormat format;
  std::vector<uint8_t> bytes;
  int64_t queued_ms = 0;     // clock time of the Write
  int64_t finished_ms = -1;  // when it finished; -1 while queued
  bool dropped = false;      // finished by Reset or Close rather than played out
};

// The record of one capture device, shared by the device and the test.
class CaptureAudio {
 public:
  // What happened, in order: "open 11025/8/1", "busy", "fail 6", "write 256", "done 256",
  // "release", "reset", "close".
  std::vector<std::string> events;
  std::vector<PcmFormat> opens;  // formats of successful opens
  std::vector<CapturedBlock> blocks;
  int resets = 0;
  bool is_open = false;

  // Scripted behaviour. The next `busy_answers` opens answer kAudioBusy; then opens answer
  // `open_result`. Release answers the front of `release_results` (removing it), else Ok.
  int busy_answers = 0;
  int open_result = kAudioOk;
  std::vector<int> release_results;
  // Finish each block as soon as it is written (benchmarks); also the case with no clock.
  bool finish_at_once = false;

  // Bytes of every block that played out, in order.
  std::vector<uint8_t> PlayedBytes() const;
  // Number of blocks written and not finished yet.
  int Queued() const;
  // Forgets what happened so far (events, opens, blocks), so that a long run that speaks
  // again and again keeps a bounded record. Only with no block waiting to finish.
  void ClearHistory();
};

// A device that reports to `record`. Blocks finish by alarms on `clock`, which must outlive
// the device's installation (or at once when clock is null).
std::unique_ptr<AudioDevice> MakeCaptureAudioDevice(std::shared_ptr<CaptureAudio> record,
                                                    FakeClock* clock);

// Makes a record and installs its device with SetAudioDevice.
std::shared_ptr<CaptureAudio> InstallCaptureAudio(FakeClock* clock);

}  // namespace tessaron

#endif  // TESSARON_SPEECH_CAPTURE_AUDIO_H_
