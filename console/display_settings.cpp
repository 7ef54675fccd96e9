#include "console/display_settings.h"

#include <optional>

#include "base/files.h"
#include "base/paths.h"
#include "base/profile.h"
#include "base/setting_number.h"
#include "base/text.h"

namespace tessaron {

const std::array<Rgb, 16> kConsolePalette = {{
    {0, 0, 0},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {142, 0, 142},
    {68, 34, 34},
    {192, 192, 192},
    {128, 128, 128},
    {128, 128, 255},
    {128, 255, 128},
    {128, 255, 255},
    {255, 128, 128},
    {255, 128, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

namespace {

constexpr size_t kValueBuffer = 80;
constexpr size_t kZoomBuffer = 2;  // only the first character of AMPLIF counts

// A value of the profile as the settings see it: nullopt for a missing key gives the
// default text; an empty value gives nothing, so the caller's fall-back applies.
class Values {
 public:
  explicit Values(std::string_view text) : text_(text) {}

  // The value when it has at least one character, else nullopt. `fallback` stands for a
  // missing key.
  std::optional<std::string> Get(std::string_view section, std::string_view key,
                                 std::string_view fallback, size_t buffer = kValueBuffer) const {
    std::string value = FindProfileValue(text_, section, key, buffer)
                            .value_or(std::string(fallback.substr(0, buffer - 1)));
    if (value.empty()) return std::nullopt;
    return value;
  }

 private:
  std::string_view text_;
};

bool StartsWithS(const std::optional<std::string>& v) {
  return v && ((*v)[0] == 'S' || (*v)[0] == 's');
}

// TABCORES: each entry is the number standing before the next comma; reading stops at the
// first entry that holds anything besides its number.
void ParseColorTable(std::string text, std::array<uint8_t, 16>* remap) {
  text += ',';
  std::string_view rest = text;
  for (int entry = 0; entry < 16; ++entry) {
    size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return;
    std::string_view field = Trim(rest).substr(0, comma);
    bool clean = false;
    (*remap)[entry] = static_cast<uint8_t>(ParseProfileNumber(field, &clean));
    if (!clean) return;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace

Rgb NibbleColor(const DisplaySettings& settings, int nibble) {
  uint8_t index = settings.color_remap[nibble & 0x0F];
  return index < 16 ? kConsolePalette[index] : Rgb{0, 0, 0};
}

DisplaySettings ParseDisplaySettings(std::string_view profile_text, WorkArea work_area) {
  const Values values(profile_text);
  DisplaySettings s;

  if (auto v = values.Get("VIDEO", "TABCORES", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15")) {
    ParseColorTable(*v, &s.color_remap);
  }
  s.colors_fixed = StartsWithS(values.Get("VIDEO", "CORESFIXAS", "N"));
  s.slow_scroll = StartsWithS(values.Get("VIDEO", "LENTO", "N"));

  int64_t background = 0;
  int64_t foreground = 7;
  if (auto v = values.Get("VIDEO", "CORFUNDO", "0")) background = ParseProfileNumber(*v);
  if (auto v = values.Get("VIDEO", "CORLETRA", "15")) foreground = ParseProfileNumber(*v);
  s.default_attr = static_cast<uint8_t>((background << 4) | foreground);

  s.braille_mode = 0;
  if (auto v = values.Get("BRAILLE", "MODO", "0")) s.braille_mode = (*v)[0] & 3;
  s.zoom = 2;
  if (auto v = values.Get("VIDEO", "AMPLIF", "2", kZoomBuffer)) s.zoom = (*v)[0] & 7;
  // The magnifier divides the window by the factor; 0 would divide by zero.
  if (s.zoom == 0) s.zoom = 1;

  s.font_face = values.Get("VIDEO", "FONTE", "Lucida Console").value_or("");
  if (auto v = values.Get("VIDEO", "LARGURALETRA", "")) {
    s.font_width = static_cast<int>(ParseProfileNumber(*v));
  } else {
    s.font_width = static_cast<int>(static_cast<int64_t>(work_area.width) * 13 / 1024);
  }
  if (auto v = values.Get("VIDEO", "ALTURALETRA", "")) {
    s.font_height = static_cast<int>(ParseProfileNumber(*v));
  } else {
    s.font_height = static_cast<int>(static_cast<int64_t>(work_area.height) * 28 / 734);
  }
  s.font_weight = 0;
  if (auto v = values.Get("VIDEO", "PESOLETRA", "700")) {
    s.font_weight = static_cast<int>(ParseProfileNumber(*v));
  }

  if (auto v = values.Get("VIDEO", "CANTOTELA", "SIM")) s.maximised = !StartsWithS(v);
  s.terminal = StartsWithS(values.Get("VIDEO", "TERMINAL", "N"));
  return s;
}

DisplaySettings LoadDisplaySettings(WorkArea work_area) {
  std::string text;
  if (!ReadWholeFile(FamilyConfigFile(), &text)) text.clear();
  return ParseDisplaySettings(text, work_area);
}

}  // namespace tessaron
