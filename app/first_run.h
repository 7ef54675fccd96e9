// The first run of a program: the family configuration installed from the installation's
// template, with the installation's own data paths filled in.
#ifndef TESSARON_APP_FIRST_RUN_H_
#define TESSARON_APP_FIRST_RUN_H_

#include <string>
#include <string_view>

namespace tessaron {

// Where the template's data paths go: the template writes the data root as this token.
inline constexpr std::string_view kDataRootToken = "@TESSARON_DATA_ROOT@";

// The template's text with every kDataRootToken replaced by `data_root`.
std::string FillConfigTemplate(std::string_view template_text, std::string_view data_root);

enum class ConfigSetUp {
  kPresent,    // the family KORVAL.INI was already there: nothing was touched
  kInstalled,  // the template was installed as the family KORVAL.INI
  // The family directory could not take it (a read-only home...): the filled template was
  // written to a private temporary file that the settings are read from for this run
  // (SetDefaultConfigFile), so the program runs with the installation's settings.
  kTemporary,
  kNoTemplate,  // the installation has no readable template: nothing could be done
  kFailed,      // neither the family directory nor a temporary file could take it
};

// Installs DataRoot()/KORVAL.INI as the family configuration when there is none. `*where`
// gets the file the settings are read from (the family file or the temporary one).
ConfigSetUp SetUpConfiguration(std::string* where);

}  // namespace tessaron

#endif  // TESSARON_APP_FIRST_RUN_H_
