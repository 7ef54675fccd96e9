/*
 * Implements SapiVoice over a SAPI voice object through COM. Create makes the ISpVoice of the
 * class chosen at construction. Voices lists the tokens of the matching category and keeps them in
 * `tokens_`, so SelectVoice's index refers to the latest listing. Speak queues text
 * asynchronously. TakeEnded waits on the voice's Win32 event and drains its queue, keeping the
 * stream numbers of the SPEI_END_INPUT_STREAM events. WatchEnds must follow Create, because
 * Release drops the voice object and resets `watching_`.
 */
#include "engines/sapi_voice_win32.h"

#include <windows.h>
// The service's identifiers are defined here, in the one file that uses them: the
// toolchain's import libraries do not carry them.
#include <initguid.h>
#include <sapi.h>

#include <string>
#include <vector>

#include "base/cp1252.h"

namespace tessaron {
namespace {

// The SAPI 5.4 voice class, and the category its voices are registered in.
constexpr CLSID kSpVoice54 = {
    0xD941651C, 0x44E6, 0x4C17, {0xBA, 0xDF, 0xC3, 0x68, 0x26, 0xFC, 0x34, 0x24}};
// Passed to SetId as a category id given by its registry path, not through a service-defined
// constant.
constexpr wchar_t kVoices54[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices";

constexpr const wchar_t* kAttributeNames[] = {L"Name", L"Language", L"Vendor", L"Gender"};

// Nulls the pointer after releasing it, so a second call on the same variable does nothing.
template <typename T>
void ReleaseInto(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

std::string Cp1252OfWide(const wchar_t* text) {
  // The size counts the terminator, so 1 means an empty string and 0 a failed conversion; both
  // give "".
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminator
  // Converts in two steps, UTF-16 to UTF-8 and then UTF-8 to cp1252, reusing the program's own
  // cp1252 conversion.
  return Utf8ToCp1252(utf8);
}

std::wstring WideOfUtf8(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  // An empty input yields size 1, and popping the terminator then leaves an empty wide string.
  if (size <= 0) return L"";
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), size);
  wide.pop_back();
  return wide;
}

// What an event holds beyond its own record is released with it.
void ClearEvent(SPEVENT* event) {
  // Called for every fetched event, including those that are not end notices, because GetEvents
  // hands ownership of lParam's object or memory to the caller.
  switch (event->elParamType) {
    case SPET_LPARAM_IS_TOKEN:
    case SPET_LPARAM_IS_OBJECT:
      if (event->lParam != 0) reinterpret_cast<IUnknown*>(event->lParam)->Release();
      break;
    case SPET_LPARAM_IS_POINTER:
    case SPET_LPARAM_IS_STRING:
      CoTaskMemFree(reinterpret_cast<void*>(event->lParam));
      break;
    default:
      break;
  }
}

class SystemSapiVoice final : public SapiVoice {
 public:
  explicit SystemSapiVoice(SapiVoiceClass voice_class)
      : class_id_(voice_class == SapiVoiceClass::kSapi54 ? kSpVoice54 : CLSID_SpVoice),
        category_(voice_class == SapiVoiceClass::kSapi54 ? kVoices54 : SPCAT_VOICES) {}
  ~SystemSapiVoice() override {
    Release();
    ReleaseTokens();
  }

  // Releases first so a repeated Create does not leak the earlier object. COM is started before
  // the first CoCreateInstance on this thread.
  bool Create() override {
    Release();
    if (!StartCom()) return false;
    return SUCCEEDED(CoCreateInstance(class_id_, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                      reinterpret_cast<void**>(&voice_)));
  }

  void Release() override {
    // Purges before releasing so queued speech stops with the object. `watching_` is reset because
    // the event interest belonged to that object.
    if (voice_ != nullptr) voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    ReleaseInto(voice_);
    watching_ = false;
  }

  std::vector<VoiceAttributes> Voices() override {
    std::vector<VoiceAttributes> voices;
    // Releases the old tokens first, so `tokens_` always matches the list returned from this call.
    ReleaseTokens();
    if (!StartCom()) return voices;
    ISpObjectTokenCategory* category = nullptr;
    IEnumSpObjectTokens* tokens = nullptr;
    ULONG count = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                   IID_ISpObjectTokenCategory,
                                   reinterpret_cast<void**>(&category))) &&
        SUCCEEDED(category->SetId(category_, FALSE)) &&
        SUCCEEDED(category->EnumTokens(nullptr, nullptr, &tokens)) &&
        SUCCEEDED(tokens->GetCount(&count))) {
      for (ULONG i = 0; i < count; ++i) {
        ISpObjectToken* token = nullptr;
        // Skipping a token that cannot be fetched leaves no entry in either vector, so indices
        // into `voices` and `tokens_` stay aligned.
        if (FAILED(tokens->Item(i, &token)) || token == nullptr) continue;
        tokens_.push_back(token);
        // A token whose Attributes key cannot be opened is still listed, with an empty attribute
        // map.
        voices.push_back(Attributes(token));
      }
    }
    ReleaseInto(tokens);
    ReleaseInto(category);
    return voices;
  }

  bool SelectVoice(size_t index) override {
    // Lists the voices on demand, so SelectVoice also works when Voices() was never called.
    if (tokens_.empty()) Voices();
    return voice_ != nullptr && index < tokens_.size() &&
           SUCCEEDED(voice_->SetVoice(tokens_[index]));
  }

  bool SetRate(int rate) override { return voice_ != nullptr && SUCCEEDED(voice_->SetRate(rate)); }

  bool GetRate(int* rate) override {
    long value = 0;
    if (voice_ == nullptr || FAILED(voice_->GetRate(&value))) return false;
    *rate = static_cast<int>(value);
    return true;
  }

  bool SetVolume(int volume) override {
    return voice_ != nullptr && SUCCEEDED(voice_->SetVolume(static_cast<USHORT>(volume)));
  }

  bool WatchEnds() override {
    // Asks only for the end-of-stream event, both as an interest and queued, and has it signalled
    // through the voice's Win32 event handle.
    watching_ = voice_ != nullptr &&
                SUCCEEDED(voice_->SetInterest(SPFEI(SPEI_END_INPUT_STREAM),
                                              SPFEI(SPEI_END_INPUT_STREAM))) &&
                SUCCEEDED(voice_->SetNotifyWin32Event());
    return watching_;
  }

  bool Speak(const std::string& utf8, uint32_t* stream) override {
    if (voice_ == nullptr) return false;
    const std::wstring text = WideOfUtf8(utf8);
    ULONG number = 0;
    // SPF_IS_NOT_XML makes markup be spoken as text. The number returned is the stream number that
    // the end event later carries.
    if (FAILED(voice_->Speak(text.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, &number))) return false;
    *stream = number;
    return true;
  }

  bool Purge() override {
    return voice_ != nullptr && SUCCEEDED(voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr));
  }

  void TakeEnded(int wait_ms, std::vector<uint32_t>* ended) override {
    if (voice_ == nullptr) return;
    const HANDLE notice = watching_ ? voice_->GetNotifyEventHandle() : nullptr;
    if (notice == nullptr) {
      // No notices: the wait still paces the caller's polling.
      if (wait_ms > 0) Sleep(static_cast<DWORD>(wait_ms));
      return;
    }
    // The result is ignored: whether the event is signalled or the wait times out, the queue is
    // drained.
    WaitForSingleObject(notice, static_cast<DWORD>(wait_ms));
    SPEVENT event;
    ULONG fetched = 0;
    // Fetches one event at a time until none remain, so the notices of several texts are all taken
    // in one call.
    while (SUCCEEDED(voice_->GetEvents(1, &event, &fetched)) && fetched == 1) {
      if (event.eEventId == SPEI_END_INPUT_STREAM) ended->push_back(event.ulStreamNum);
      ClearEvent(&event);
    }
  }

 private:
  // COM for this thread, once; a thread already in another apartment can use it too.
  static bool StartCom() {
    // thread_local runs CoInitializeEx once per thread. RPC_E_CHANGED_MODE means the thread
    // already joined another apartment, where COM is still usable.
    static thread_local const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(started) || started == RPC_E_CHANGED_MODE;
  }

  // Each attribute that is missing or unreadable is left out of the map, and the rest are still
  // read.
  static VoiceAttributes Attributes(ISpObjectToken* token) {
    VoiceAttributes attributes;
    ISpDataKey* key = nullptr;
    if (FAILED(token->OpenKey(L"Attributes", &key)) || key == nullptr) return attributes;
    for (const wchar_t* name : kAttributeNames) {
      wchar_t* value = nullptr;
      if (SUCCEEDED(key->GetStringValue(name, &value)) && value != nullptr)
        attributes[Cp1252OfWide(name)] = Cp1252OfWide(value);
      CoTaskMemFree(value);
    }
    key->Release();
    return attributes;
  }

  void ReleaseTokens() {
    for (ISpObjectToken* token : tokens_) token->Release();
    tokens_.clear();
  }

  const CLSID class_id_;
  const wchar_t* const category_;
  ISpVoice* voice_ = nullptr;
  bool watching_ = false;
  // Owns one reference per token until the next listing or destruction.
  std::vector<ISpObjectToken*> tokens_;  // the last listing, for SelectVoice
};

}  // namespace

std::unique_ptr<SapiVoice> MakeSystemSapiVoice(SapiVoiceClass voice_class) {
  return std::make_unique<SystemSapiVoice>(voice_class);
}

}  // namespace tessaron
