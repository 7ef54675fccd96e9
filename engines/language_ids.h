// Windows language identifiers of the languages engines name with BCP 47 style tags
// ("pt-BR", "en-us", "es-419"), so engine voices can describe their language the way the
// family's records expect (1046 is Brazilian Portuguese, 1033 American English).
#ifndef TESSARON_ENGINES_LANGUAGE_IDS_H_
#define TESSARON_ENGINES_LANGUAGE_IDS_H_

#include <string_view>

namespace tessaron {

// The identifier of `tag` (case and "_" / "-" do not matter); a tag not known whole is
// looked up without its last "-part", then shorter; 0 when even its language is unknown.
int WindowsLanguageId(std::string_view tag);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_LANGUAGE_IDS_H_
