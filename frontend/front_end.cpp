/*
 * Handles the front end's start and shutdown. A start binds the MBROLA library, resolves the
 * database name, opens the database and loads the rule, exception, abbreviation, prosody and
 * diphone files into tables_. bound_ records whether Close and Release are still owed, so that
 * FrontEndShutdown, the destructor and a second start undo only what was done.
 */
#include "frontend/front_end.h"

#include "base/cp1252.h"
#include "base/paths.h"
#include "frontend/loaders.h"
#include "frontend/registry.h"

namespace tessaron::frontend {

FrontEnd::FrontEnd(MbrolaLibrary* library, MessageBox* messages)
    : library_(library), messages_(messages) {}

FrontEnd::~FrontEnd() { FrontEndShutdown(); }

bool FrontEnd::Fail(const char* utf8_reason) {
  // Keeps at most 255 bytes of the cp1252 text.
  last_error_ = Utf8ToCp1252(utf8_reason).substr(0, 255);
  return false;
}

bool FrontEnd::FrontEndStart(std::string database, std::string rules_path,
                             std::string exceptions_path, std::string abbreviations_path,
                             std::string prosody_path, std::string diphone_path) {
  // Undoes any earlier start first, so a second call reloads the tables rather than appending to
  // them.
  FrontEndShutdown();
  if (!library_->Bind()) return false;
  bound_ = true;
  auto or_default = [](std::string& s, const char* fallback) {
    if (s.empty()) s = fallback;
  };
  or_default(database, "br4");
  or_default(rules_path, "portug.nrl");
  or_default(exceptions_path, "portug.exc");
  or_default(abbreviations_path, "portug.abr");
  or_default(prosody_path, "portug.pro");
  or_default(diphone_path, "portug.dfn");
  // A registered name overwrites database with its file path; an unregistered name stays as given
  // and is used as a path.
  ReadRegistryString(RegistryRoot::kLocalMachine,
                     "SOFTWARE\\TCTS\\Mbrola\\databases\\" + database + "\\", &database);
  if (database.empty()) database = DataRoot() + "/mbrola/br4/br4";
  // A negative Init result undoes the bind at once, so this failure leaves nothing open.
  if (library_->Init(database) < 0) {
    library_->Release();
    bound_ = false;
    return false;
  }
  library_->SetNoError(1);
  // Only rules and diphones are cleared here; the other tables are not touched before their
  // loaders run.
  for (auto& list : tables_.rules) list.clear();
  tables_.diphones.clear();
  // Short-circuit evaluation means the exception file is read only if the rules loaded. File
  // failures return without closing the database, which stays open until shutdown.
  if (!LoadRules(rules_path, &tables_) || !LoadExceptions(exceptions_path, &tables_, messages_)) {
    return Fail("Erro na base de dados de português");
  }
  if (!LoadAbbreviations(abbreviations_path, &tables_, messages_)) {
    return Fail("Erro no arquivo de abreviaturas");
  }
  if (!LoadProsody(prosody_path, &tables_, messages_)) {
    return Fail("Erro no arquivo de prosódia");
  }
  if (!LoadDiphones(diphone_path, &tables_)) return Fail("Erro no arquivo de prosódia");
  return true;
}

void FrontEnd::FrontEndShutdown() {
  for (auto& list : tables_.rules) list.clear();
  tables_.diphones.clear();
  // Tables are cleared even when nothing is bound; Close always comes before Release.
  if (!bound_) return;
  library_->Close();
  library_->Release();
  bound_ = false;
}

}  // namespace tessaron::frontend
