#include "app/first_run.h"

#include "base/config.h"
#include "base/files.h"
#include "base/paths.h"

namespace tessaron {
namespace {

// A private file for this run's settings, in the user's runtime directory when there is
// one; it is left for the system to clear, as the settings are read until the end.
std::string TemporaryConfigFile(std::string_view text) {
  const std::string dir = MakeTemporaryDirectory("tessaron-config-");
  if (dir.empty()) return "";
  const std::string file = dir + "/KORVAL.INI";
  return ReplaceFileAtomically(file, text) ? file : "";
}

}  // namespace

std::string FillConfigTemplate(std::string_view template_text, std::string_view data_root) {
  std::string out;
  out.reserve(template_text.size());
  for (size_t from = 0;;) {
    const size_t at = template_text.find(kDataRootToken, from);
    if (at == std::string_view::npos) {
      out.append(template_text.substr(from));
      return out;
    }
    out.append(template_text.substr(from, at - from));
    out.append(data_root);
    from = at + kDataRootToken.size();
  }
}

ConfigSetUp SetUpConfiguration(std::string* where) {
  const std::string family = FamilyConfigFile();
  *where = family;
  if (FileExists(family)) return ConfigSetUp::kPresent;
  std::string text;
  if (!ReadWholeFile(DataRoot() + "/KORVAL.INI", &text)) return ConfigSetUp::kNoTemplate;
  text = FillConfigTemplate(text, DataRoot());
  const std::string dir = FamilyConfigDirectory();
  if (MakeDirectories(dir.substr(0, dir.size() - 1)) && ReplaceFileAtomically(family, text)) {
    return ConfigSetUp::kInstalled;
  }
  *where = TemporaryConfigFile(text);
  if (where->empty()) return ConfigSetUp::kFailed;
  SetDefaultConfigFile(*where);
  return ConfigSetUp::kTemporary;
}

}  // namespace tessaron
