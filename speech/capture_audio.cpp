/*
 * Implements the capture device that MakeCaptureAudioDevice returns. Each Open, Write, Release,
 * Reset and Close appends an event to the shared CaptureAudio record, and each write is kept whole
 * as a CapturedBlock. With a clock, every block is finished by an alarm at the time its bytes
 * would finish playing after the blocks queued before it; Reset, Close and destruction finish all
 * pending blocks at once as dropped. Finishing stamps the block and posts a wave-done with the tag
 * given to Write. Writes are refused until an Open succeeds.
 */
#include "speech/capture_audio.h"

#include <algorithm>
#include <deque>

#include "console/console.h"

namespace tessaron {
namespace {

std::string FormatText(const PcmFormat& f) {
  return std::to_string(f.rate) + "/" + std::to_string(f.bits) + "/" + std::to_string(f.channels);
}

class CaptureDevice final : public AudioDevice {
 public:
  CaptureDevice(std::shared_ptr<CaptureAudio> record, FakeClock* clock)
      : record_(std::move(record)), clock_(clock) {}
  ~CaptureDevice() override { DropAll(); }

  int Open(const PcmFormat& format) override {
    CaptureAudio& r = *record_;
    // Scripted busy answers are used up before open_result is consulted, so a failing open_result
    // only shows once they run out.
    if (r.busy_answers > 0) {
      --r.busy_answers;
      r.events.push_back("busy");
      return kAudioBusy;
    }
    if (r.open_result != kAudioOk) {
      r.events.push_back("fail " + std::to_string(r.open_result));
      return r.open_result;
    }
    r.events.push_back("open " + FormatText(format));
    r.opens.push_back(format);
    r.is_open = true;
    format_ = format;
    play_end_us_ = Now() * 1000;
    return kAudioOk;
  }

  int Write(const uint8_t* data, size_t size, uintptr_t tag) override {
    CaptureAudio& r = *record_;
    // Nothing is recorded for a write while closed.
    if (!r.is_open) return kAudioBadHandle;
    r.events.push_back("write " + std::to_string(size));
    // The block is found later by this index, so blocks must not be cleared while any is pending.
    const size_t index = r.blocks.size();
    r.blocks.push_back(CapturedBlock{format_, std::vector<uint8_t>(data, data + size), Now()});
    // Without a clock, or with finish_at_once, the block finishes and posts its done inside Write.
    if (clock_ == nullptr || r.finish_at_once) {
      Finish(index, tag, false);
      return kAudioOk;
    }
    // Sample widths under 8 bits count as one byte. Example: 11025/8/1 gives 11025 bytes per
    // second, so 256 bytes last ceil(256000000 / 11025) = 23220 us.
    const int64_t bytes_per_second =
        int64_t{format_.rate} * format_.channels * std::max(1, format_.bits / 8);
    // Starting from the later of the previous end and now queues blocks back to back. Two 256-byte
    // writes at time 0 end at 23220 and 46440 us, due at 24 and 47 ms.
    play_end_us_ = std::max(play_end_us_, Now() * 1000) +
                   (static_cast<int64_t>(size) * 1000000 + bytes_per_second - 1) / bytes_per_second;
    const int64_t due_ms = (play_end_us_ + 999) / 1000;
    // The alarm removes its own Pending entry before finishing, so DropAll never finishes the
    // block a second time.
    const int alarm = clock_->AddAlarm(due_ms, [this, index, tag] {
      pending_.erase(std::find_if(pending_.begin(), pending_.end(),
                                  [index](const Pending& p) { return p.index == index; }));
      Finish(index, tag, false);
    });
    pending_.push_back(Pending{index, tag, alarm});
    return kAudioOk;
  }

  int Release(uintptr_t) override {
    CaptureAudio& r = *record_;
    r.events.push_back("release");
    if (r.release_results.empty()) return kAudioOk;
    const int result = r.release_results.front();
    r.release_results.erase(r.release_results.begin());
    return result;
  }

  void Reset() override {
    record_->events.push_back("reset");
    ++record_->resets;
    DropAll();
  }

  // Pending blocks are finished before "close" is recorded, so their "done" events come first.
  void Close() override {
    DropAll();
    record_->events.push_back("close");
    record_->is_open = false;
  }

 private:
  struct Pending {
    size_t index;
    uintptr_t tag;
    int alarm;
  };

  // With no clock, every time stamp is 0.
  int64_t Now() const { return clock_ ? clock_->NowMs() : 0; }

  void Finish(size_t index, uintptr_t tag, bool dropped) {
    CapturedBlock& block = record_->blocks[index];
    block.finished_ms = Now();
    block.dropped = dropped;
    record_->events.push_back("done " + std::to_string(block.bytes.size()));
    PostWaveDone(tag, 0);
  }

  // The pending list is taken out before finishing. The clock is dereferenced only for pending
  // entries, and entries exist only when a clock was given.
  void DropAll() {
    std::deque<Pending> pending;
    pending.swap(pending_);
    for (const Pending& p : pending) {
      clock_->CancelAlarm(p.alarm);
      Finish(p.index, p.tag, true);
    }
    // The next write then starts playing from now, not from the dropped blocks' end.
    play_end_us_ = Now() * 1000;
  }

  std::shared_ptr<CaptureAudio> record_;
  FakeClock* clock_;
  PcmFormat format_;
  int64_t play_end_us_ = 0;
  std::deque<Pending> pending_;
};

}  // namespace

// Dropped blocks and blocks still queued are left out.
std::vector<uint8_t> CaptureAudio::PlayedBytes() const {
  std::vector<uint8_t> out;
  for (const CapturedBlock& b : blocks) {
    if (b.finished_ms >= 0 && !b.dropped) out.insert(out.end(), b.bytes.begin(), b.bytes.end());
  }
  return out;
}

int CaptureAudio::Queued() const {
  return static_cast<int>(std::count_if(blocks.begin(), blocks.end(),
                                        [](const CapturedBlock& b) { return b.finished_ms < 0; }));
}

// Leaves resets, is_open and the scripted answers as they are.
void CaptureAudio::ClearHistory() {
  events.clear();
  opens.clear();
  blocks.clear();
}

std::unique_ptr<AudioDevice> MakeCaptureAudioDevice(std::shared_ptr<CaptureAudio> record,
                                                    FakeClock* clock) {
  return std::make_unique<CaptureDevice>(std::move(record), clock);
}

// The device goes to SetAudioDevice; the caller keeps only the shared record.
std::shared_ptr<CaptureAudio> InstallCaptureAudio(FakeClock* clock) {
  auto record = std::make_shared<CaptureAudio>();
  SetAudioDevice(MakeCaptureAudioDevice(record, clock));
  return record;
}

}  // namespace tessaron
